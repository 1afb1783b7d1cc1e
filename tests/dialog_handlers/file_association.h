#pragma once

#include <string>

// Associates a file name extension with a small program that records
// which file the shell asked it to open; removed again with the object.
class FileAssociation {
public:
  FileAssociation(std::wstring extension, std::wstring logFile);
  ~FileAssociation();
  FileAssociation(const FileAssociation &) = delete;
  FileAssociation &operator=(const FileAssociation &) = delete;

  // The path the program was started with, or empty while it has not run yet.
  std::wstring OpenedFile() const;

private:
  std::wstring extension_;
  std::wstring progId_;
  std::wstring logFile_;
};
