#pragma once

// How many cores this process may run on (its affinity mask where the platform has one),
// for sizing the few parallel passes over large files and batches.
unsigned usable_cores();
