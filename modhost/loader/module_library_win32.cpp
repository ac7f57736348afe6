#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "loader/module_library.h"
#include "loader/module_stage.h"
#include "output/utf8_path.h"

namespace modhost {

namespace {

// The system's text for the last error, without its trailing line break.
std::string lastErrorText() {
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  // Wide, and so UTF-8 like every other message, in any language of Windows.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 ? utf8FromPath(std::wstring(text, length)) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  // Some texts leave a place for the file name: "Bad EXE format for %1".
  for (std::size_t at; (at = message.find("%1")) != std::string::npos;)
    message.replace(at, 2, "the file");
  if (message.empty()) message = "unknown loader error";
  return message + " (error " + std::to_string(code) + ")";
}

// A module handle is the address its image is mapped at; the PE optional
// header gives the size of the whole image.
std::uintptr_t imageSize(HMODULE module) {
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return 0;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return 0;
  return nt->OptionalHeader.SizeOfImage;
}

}  // namespace

bool ModuleLibrary::open(const std::string& path) {
  close();
  // Whoever opens it (a check reads the descriptor's layout first), the
  // system loader runs from here: a file that hangs it is ended by the limit
  // of the loading stage.
  enterModuleStage(ModuleStage::kLoading, path);
  // A file that is no module must give an error, not a dialog box.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryW(pathFromUtf8(path).c_str());
  if (module == nullptr) error_ = lastErrorText();
  SetErrorMode(previousMode);
  if (module == nullptr) return false;
  handle_ = module;
  error_.clear();
  imageStart_ = reinterpret_cast<std::uintptr_t>(module);
  const std::uintptr_t size = imageSize(module);
  imageEnd_ = size != 0 ? imageStart_ + size : 0;
  if (size == 0) imageStart_ = 0;
  return true;
}

void* ModuleLibrary::symbol(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  // A data export (the descriptor) comes back as a function address.
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

std::optional<ModuleLibrary::SymbolShape> ModuleLibrary::symbolShape(const void* address) const {
  if (handle_ == nullptr || imageStart_ == 0) return std::nullopt;
  const auto* base = reinterpret_cast<const unsigned char*>(handle_);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address) - imageStart_;
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    const std::uintptr_t start = section->VirtualAddress;
    const std::uintptr_t span =
        section->Misc.VirtualSize != 0 ? section->Misc.VirtualSize : section->SizeOfRawData;
    if (at < start || at >= start + span) continue;
    const bool code =
        (section->Characteristics & (IMAGE_SCN_MEM_EXECUTE | IMAGE_SCN_CNT_CODE)) != 0;
    return SymbolShape{!code, std::size_t(start + span - at)};
  }
  return std::nullopt;
}

void ModuleLibrary::close() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
  imageStart_ = imageEnd_ = 0;
}

}  // namespace modhost
