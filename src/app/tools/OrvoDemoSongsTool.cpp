// Writes the songs of the demonstration playlist into a folder, for
// CADENZIO_ORVO_IMPORT: cadenzio_orvo_demo_songs <folder> [sample rate].
#include "audio/synthesis/OrvoDemoSongs.hpp"

#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

// Checks the arguments, has the songs written at the chosen rate and prints their paths on
// standard output, one a line; messages go to standard error. The exit status is 2 for bad
// arguments, 1 when writing throws and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <folder> [sample rate]\n", argv[0]);
        return 2;
    }
    double rate = 44100;
    if (argc == 3) {
        const std::string_view text = argv[2];
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), rate);
        // The number must use up the whole text, so "44100Hz" is refused. The negated range test
        // also refuses NaN, which compares false with both bounds.
        if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || !(rate >= 8000 && rate <= 192000)) {
            std::fprintf(stderr, "the sample rate must be a number of hertz from 8000 to 192000\n");
            return 2;
        }
    }
    try {
        for (const auto& file : cadenzio::OrvoDemoSongs::write(argv[1], rate)) std::printf("%s\n", file.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
