// A build without Debian's libjs-three: no three.js to inline, so no page.
#include "html_view/page_assets.h"

namespace modhost::html {

const unsigned char kThreeScript[1] = {0};
const std::size_t kThreeScript_SIZE = 0;
const unsigned char kOrbitControlsScript[1] = {0};
const std::size_t kOrbitControlsScript_SIZE = 0;
const unsigned char kThreeCopyright[1] = {0};
const std::size_t kThreeCopyright_SIZE = 0;

}  // namespace modhost::html
