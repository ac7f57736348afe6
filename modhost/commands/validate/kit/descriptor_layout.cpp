#include "commands/validate/kit/descriptor_layout.h"

#include <cstdint>
#include <cstring>

#include "quorlex/module_descriptor.h"

namespace modhost::validate {

namespace {

constexpr std::size_t kExpected = sizeof(quorlex::ModDescriptor);
constexpr std::size_t kWord = sizeof(void*);

std::string expectedLayout() {
  return "this host reads " + std::to_string(kExpected) + " bytes: six " + std::to_string(kWord) +
         "-byte words, the sync code, the descriptor version and the platform code each at the "
         "start of a word of its own (as unsigned long fields are under LP64), then "
         "start-up, shut-down and the server table; at 4-byte words this is the layout that "
         "Modeler loads, so one declaration serves both builds";
}

std::uint32_t word32(const unsigned char* bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes + at, sizeof value);
  return value;
}

}  // namespace

std::string descriptorLayoutProblem(const ModuleLibrary& library, const void* descriptor) {
  std::optional<ModuleLibrary::SymbolShape> shape = library.symbolShape(descriptor);
  if (!shape) return "";  // nothing to compare with: the other checks read the fields
  if (shape->size >= kExpected) return "";
  const auto* bytes = static_cast<const unsigned char*>(descriptor);
  // The 32-bit layout carried over to a 64-bit build: three 32-bit fields
  // back to back, then the pointers.
  if (kWord == 8 && shape->size >= 12 && word32(bytes, 0) == quorlex::kModuleSyncCode &&
      word32(bytes, 4) == quorlex::kDescriptorVersion && word32(bytes, 8) == quorlex::kPlatformCode)
    return std::string(quorlex::kDescriptorSymbol) + " is " + std::to_string(shape->size) +
           " bytes: its three leading 32-bit fields are packed into 12 bytes, the 32-bit layout "
           "carried over to a 64-bit build, so the version and the platform code sit where " +
           "this host reads the second and third words and the pointers are out of place; " +
           expectedLayout();
  return std::string(quorlex::kDescriptorSymbol) + " is " + std::to_string(shape->size) +
         " bytes, shorter than the descriptor; " + expectedLayout();
}

}  // namespace modhost::validate
