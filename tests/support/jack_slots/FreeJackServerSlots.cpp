// Frees the JACK server rows that the tests' own servers left when they were
// killed, so that scripts/test can start its server on a machine where earlier
// runs were cut short.
#include "support/JackServerSlots.hpp"

#include <cstdio>

int main() {
    const int freed = cadenzio::testing::freeStaleJackServerSlots();
    if (freed > 0) std::printf("Freed %d JACK server name(s) that ended test servers left behind.\n", freed);
    return 0;
}
