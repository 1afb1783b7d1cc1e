#pragma once
// What a test program runs with (the component file, the helper programs, the scripts, the
// manifests, the made folders, the packages), found when it runs, so one program runs from the
// build tree and from the test kit alike. Never compile a path in: look the file up here.
//
// A name is looked for in each folder that NORMDIALOG_TEST_FILES lists (separated by ';'), then
// in the program's own folder. The build's CTest entries point the variable at the build's
// test-files folder; the kit's runner at the kit's folder of the program's bitness and the
// folders it made. Files of the other bitness are looked for in the other bitness's folder beside
// each of those (..\x86 or ..\x64), as the kit and the build's test-files folder lay them out.

#include <string>
#include <string_view>

// The folders searched, in order, without trailing backslashes.
std::wstring TestFileFolders();

// The full path of `relative` (a file or folder, such as L"Vostrel.ocx" or L"odd-folders\\ends")
// in the first folder that holds it; throws std::runtime_error naming the folders searched.
std::wstring TestFile(std::wstring_view relative);

// The same, among the files of the other bitness.
std::wstring OtherBitnessTestFile(std::wstring_view relative);

// The folder of the running program, without a trailing backslash.
std::wstring ProgramFolder();

// A path in the made folders: "twins" and "case" (names that differ only in letter case), "ends"
// (names ending in a dot or a space), "many" (5,000 names of 215 characters, several of the
// listing's batches) and "long-listing" (20,000 files). The build makes them from the Linux side,
// the kit's runner on the machine it runs on. An empty name gives the folder that holds them.
std::wstring OddFolder(std::wstring_view name);
