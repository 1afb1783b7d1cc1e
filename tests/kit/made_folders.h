#pragma once
// The folders the dialog's and the listing's tests read, made on the machine the kit runs on: what
// the build makes from the Linux side (tests/dialog_handlers/make_odd_folders.sh), the same names
// and the same words in the files.

#include <string>

struct MadeFolders {
  bool made = false;
  bool caseTwins = false; // the folders hold names that differ only in letter case
  std::wstring twinsNote; // why they do not, when they do not
  std::wstring problem;   // what failed, when made is false
};

// Makes root\odd-folders anew. Names ending in a dot or a space go through \\?\ paths, which the
// system takes as given; the letter-case twins need a case-sensitive folder, asked for with
// fsutil (Windows 10 1803 and later, NTFS, the Windows Subsystem for Linux's feature on).
MadeFolders MakeOddFolders(const std::wstring &root);

// Removes root\odd-folders with everything in it.
void RemoveOddFolders(const std::wstring &root);
