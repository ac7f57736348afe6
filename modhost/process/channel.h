// The channel on which a job's process reports to modhost: framed records,
// each led by the job's token and carrying its length, every text field
// escaped. Whatever else arrives on the channel (a module writing to the
// descriptor, say) is counted and ignored, and cannot pass as a record: it
// would need the token, which the child reads from a pipe of its own before
// it loads any module. A module built to deceive shares the child's address
// space and can read the token there; the channel stops accidents, not that.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace modhost::process {

// A fresh random token, as hex text.
std::string makeToken();

struct Record {
  char kind = 0;
  std::vector<std::string> fields;
  std::size_t bytes = 0;  // its length on the channel, header included
};

// One record, as the child writes it.
std::string frameRecord(const std::string& token, char kind,
                        const std::vector<std::string>& fields);

struct ChannelReading {
  std::vector<Record> records;   // the whole records of the token, in order
  std::size_t foreignBytes = 0;  // bytes outside any such record
  std::size_t settled = 0;       // the bytes at the front that these account for
};

// The records in `bytes`. With `more` (the channel is still open), a record
// not yet whole at the end, or the start of its token, is left unsettled for
// the next reading; else every byte is settled, as a record or as foreign.
ChannelReading readChannel(const std::string& bytes, const std::string& token, bool more = false);

// Text escaped so that it holds no control character ("\n" -> "\\n"), and back.
std::string escapeField(const std::string& text);
std::string unescapeField(const std::string& text);

}  // namespace modhost::process
