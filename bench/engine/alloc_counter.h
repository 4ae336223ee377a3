// Counts the program's heap allocations (operator new), for benchmarks that report them.
#pragma once

/// Allocations made through operator new since the program started.
long allocationCount();
