// Whether standard input is a terminal that the user can answer prompts on,
// and the line ends of the output.
#pragma once

namespace modhost::cli {

bool standardInputIsTerminal();

// On Windows, standard output and error that go to a file or a pipe (the
// native modhost running modhost.exe under Wine, a script) get plain "\n"
// line ends, as the native modhost writes them; a console keeps its own.
// Nothing elsewhere.
void plainLineEndsWhenRedirected();

}  // namespace modhost::cli
