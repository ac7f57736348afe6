// The platform's dynamic loader: open a module file, find a symbol, close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace modhost {

class ModuleLibrary {
 public:
  ModuleLibrary() = default;
  ~ModuleLibrary();
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;
  ModuleLibrary(ModuleLibrary&& other) noexcept;
  ModuleLibrary& operator=(ModuleLibrary&& other) noexcept;

  // Loads the file; on failure returns false and sets error() to the
  // loader's reason.
  bool open(const std::string& path);
  // The address of `name`, or null.
  void* symbol(const char* name) const;
  void close();

  // What the loader knows of the symbol at `address` (from symbol()): on
  // Linux its type and size from the symbol table; on Windows whether its
  // section holds data or code, and the bytes from it to the section's end.
  // Nothing when the address is no symbol of the library.
  struct SymbolShape {
    bool data = false;     // a data object, not a function
    std::size_t size = 0;  // the bytes it is known to span
  };
  std::optional<SymbolShape> symbolShape(const void* address) const;

  bool isOpen() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }
  // Start and end of the library's mapped image, for tools that attribute
  // calls to the module by return address; 0, 0 when unknown.
  std::uintptr_t imageStart() const { return imageStart_; }
  std::uintptr_t imageEnd() const { return imageEnd_; }

 private:
  void* handle_ = nullptr;
  std::string error_;
  std::uintptr_t imageStart_ = 0;
  std::uintptr_t imageEnd_ = 0;
};

}  // namespace modhost
