#pragma once
// How a program that runs fault cases (the child) reports to the one that started it, one line
// each on its standard output:
//   ready | unready <why>     after learning the ordinary run
//   calls <function> <n>      the ordinary run's calls, when asked to count
//   census <threads> <windows> <handles> <gdi> <user>   what the process held at the end
//   begin <case>              before a case
//   end <case> <outcome> <detail>
// A `begin` without its `end` is a case the process did not survive.

#include "tests/faults/fault_cases.h"

#include <string>

// The child's entry: `--fault-count <scenario>` or `--fault-cases <scenario> <file of cases>`.
// Returns the process's exit code, or -1 when the arguments are not a child's.
int RunFaultChild(int argc, wchar_t **argv);
