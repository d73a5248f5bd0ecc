// FFmpeg's libraries are opened when one of their functions is first called, not
// when the program starts. Loading them, and the many codec libraries they bring
// along, costs every start tens of milliseconds before the window can show, while
// nothing decodes that early. Each FFmpeg function the program uses is defined
// here with FFmpeg's own signature: the first call to any of them opens the
// libraries, by the names of the versions the program was built against; each
// function's first call finds it there, and later calls go straight to it. A
// library that cannot be opened ends the program with the loader's reason, as a
// missing library at start would have.
//
// Definitions are hidden from the dynamic symbol table, so that FFmpeg's own
// calls between its libraries never land here.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the process with the loader's own reason. Call it straight after the dlopen() or dlsym()
// that failed: dlerror() describes the latest failure, and another loader call in between could
// replace it. As it never returns, open() and find() can use their pointer after the check with no
// error path.
[[noreturn]] void cannotLoad(const char* what) {
    // Read once and kept, because dlerror() clears the message as it returns it and a second call
    // would give null. It is also null when a symbol exists but its address is null, hence the
    // fallback text below.
    const char* reason = ::dlerror();
    std::fprintf(stderr, "Cannot load %s: %s\n", what, reason ? reason : "not found");
    // The definitions below have FFmpeg's signatures, some of them returning void, so they could
    // not report a failed load to their callers. stderr is unbuffered by default, so the message
    // is out before abort() skips the normal exit steps.
    std::abort();
}

// Gives the handle that find() needs for its lookups. It is never closed: each on-demand function
// keeps an address inside the library for the rest of the process, and closing the handle could
// leave those addresses pointing at unmapped code.
void* open(const char* soname) {
    // RTLD_NOW resolves the library's undefined functions here, so an incompatible dependency
    // fails at this call with a reason rather than in the middle of a decode. RTLD_LOCAL keeps the
    // symbols out of the global lookup scope; the program reaches them through this handle. A name
    // without a slash goes through the loader's usual search path.
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) cannotLoad(soname);
    return library;
}

// Builds the versioned file name at compile time from adjacent string literals. The major version
// passes through AV_STRINGIFY so that its macro is expanded before it is quoted: with
// LIBAVCODEC_VERSION_MAJOR defined as 61, (avcodec, LIBAVCODEC_VERSION_MAJOR) gives
// "libavcodec.so.61". A bare # would quote the macro's name instead.
#define CADENZIO_SONAME(name, major) "lib" #name ".so." AV_STRINGIFY(major)

/// FFmpeg's four libraries, opened together on first use, from whichever thread comes first.
struct Libraries {
    // Members are initialised in the order they are declared, so avutil, which the other three
    // depend on, is opened first, and a failure names the first library in this order that will
    // not open. The member names are also what CADENZIO_ON_DEMAND takes as its library argument,
    // so renaming one means changing its entries below.
    void* const avutil = open(CADENZIO_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR));
    void* const avcodec = open(CADENZIO_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR));
    void* const avformat = open(CADENZIO_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR));
    void* const swresample = open(CADENZIO_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR));

    static const Libraries& opened() {
        // A local static is built once even when several threads arrive together; the others wait
        // here until all four libraries are open. After that the handles are const and are read
        // without a lock. The struct has no destructor of its own, so calls made while the process
        // is exiting still find the libraries loaded.
        static const Libraries libraries;
        return libraries;
    }
};

// Looks up one function and gives it the pointer type the caller names. The plain C name is enough
// because FFmpeg's headers are included as extern "C". The loader does not check the signature:
// the type comes from the headers, and the major version in the file name keeps the library in
// step with them.
template <typename Function>
Function find(void* library, const char* name) {
    void* symbol = ::dlsym(library, name);
    if (!symbol) cannotLoad(name);
    return reinterpret_cast<Function>(symbol);
}

} // namespace

// Defines one FFmpeg function that forwards to the real one. The parameters and arguments keep
// their own brackets, so their commas survive the macro and "function arguments" becomes a call.
// For av_free the body looks up "av_free" in avutil as a void (*)(void*), keeps it in a static and
// returns function(memory), which is valid for void too. A definition that disagrees with the
// header's declaration does not compile. The first call to any of them, even av_log_set_level,
// loads all four libraries on the calling thread, so it should not come from one with a deadline.
#define CADENZIO_ON_DEMAND(library, result, name, parameters, arguments)                                               \
    extern "C" __attribute__((visibility("hidden"))) result name parameters {                                          \
        static const auto function = find<decltype(&::name)>(Libraries::opened().library, #name);                      \
        return function arguments;                                                                                     \
    }

// libavutil
CADENZIO_ON_DEMAND(avutil, int, av_channel_layout_compare, (const AVChannelLayout* a, const AVChannelLayout* b), (a, b))
CADENZIO_ON_DEMAND(avutil, int, av_channel_layout_copy, (AVChannelLayout * to, const AVChannelLayout* from), (to, from))
CADENZIO_ON_DEMAND(avutil, void, av_channel_layout_default, (AVChannelLayout * layout, int channels),
                   (layout, channels))
CADENZIO_ON_DEMAND(avutil, void, av_channel_layout_uninit, (AVChannelLayout * layout), (layout))
CADENZIO_ON_DEMAND(avutil, void, av_dict_free, (AVDictionary * *dictionary), (dictionary))
CADENZIO_ON_DEMAND(avutil, int, av_dict_set,
                   (AVDictionary * *dictionary, const char* key, const char* value, int flags),
                   (dictionary, key, value, flags))
CADENZIO_ON_DEMAND(avutil, AVFrame*, av_frame_alloc, (), ())
CADENZIO_ON_DEMAND(avutil, void, av_frame_free, (AVFrame * *frame), (frame))
CADENZIO_ON_DEMAND(avutil, int, av_frame_make_writable, (AVFrame * frame), (frame))
CADENZIO_ON_DEMAND(avutil, void, av_frame_unref, (AVFrame * frame), (frame))
CADENZIO_ON_DEMAND(avutil, void, av_free, (void* memory), (memory))
CADENZIO_ON_DEMAND(avutil, void, av_freep, (void* pointer), (pointer))
CADENZIO_ON_DEMAND(avutil, void, av_log_set_level, (int level), (level))
CADENZIO_ON_DEMAND(avutil, void*, av_malloc, (size_t size), (size))
CADENZIO_ON_DEMAND(avutil, void, av_max_alloc, (size_t max), (max))
CADENZIO_ON_DEMAND(avutil, int64_t, av_rescale, (int64_t a, int64_t b, int64_t c), (a, b, c))
CADENZIO_ON_DEMAND(avutil, int64_t, av_rescale_q, (int64_t a, AVRational from, AVRational to), (a, from, to))
CADENZIO_ON_DEMAND(avutil, char*, av_strdup, (const char* text), (text))

// libavcodec
CADENZIO_ON_DEMAND(avcodec, int, av_new_packet, (AVPacket * packet, int size), (packet, size))
CADENZIO_ON_DEMAND(avcodec, AVPacket*, av_packet_alloc, (), ())
CADENZIO_ON_DEMAND(avcodec, void, av_packet_free, (AVPacket * *packet), (packet))
CADENZIO_ON_DEMAND(avcodec, uint8_t*, av_packet_get_side_data,
                   (const AVPacket* packet, enum AVPacketSideDataType type, size_t* size), (packet, type, size))
CADENZIO_ON_DEMAND(avcodec, void, av_packet_rescale_ts, (AVPacket * packet, AVRational from, AVRational to),
                   (packet, from, to))
CADENZIO_ON_DEMAND(avcodec, void, av_packet_unref, (AVPacket * packet), (packet))
CADENZIO_ON_DEMAND(avcodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
CADENZIO_ON_DEMAND(avcodec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
CADENZIO_ON_DEMAND(avcodec, void, avcodec_free_context, (AVCodecContext * *context), (context))
CADENZIO_ON_DEMAND(avcodec, int, avcodec_open2,
                   (AVCodecContext * context, const AVCodec* codec, AVDictionary** options), (context, codec, options))
CADENZIO_ON_DEMAND(avcodec, int, avcodec_parameters_copy, (AVCodecParameters * to, const AVCodecParameters* from),
                   (to, from))
CADENZIO_ON_DEMAND(avcodec, int, avcodec_parameters_to_context,
                   (AVCodecContext * context, const AVCodecParameters* parameters), (context, parameters))
CADENZIO_ON_DEMAND(avcodec, int, avcodec_receive_frame, (AVCodecContext * context, AVFrame* frame), (context, frame))
CADENZIO_ON_DEMAND(avcodec, int, avcodec_send_packet, (AVCodecContext * context, const AVPacket* packet),
                   (context, packet))

// libavformat
CADENZIO_ON_DEMAND(avformat, int, av_interleaved_write_frame, (AVFormatContext * context, AVPacket* packet),
                   (context, packet))
CADENZIO_ON_DEMAND(avformat, int, av_read_frame, (AVFormatContext * context, AVPacket* packet), (context, packet))
CADENZIO_ON_DEMAND(avformat, int, av_write_trailer, (AVFormatContext * context), (context))
CADENZIO_ON_DEMAND(avformat, AVFormatContext*, avformat_alloc_context, (), ())
CADENZIO_ON_DEMAND(avformat, int, avformat_alloc_output_context2,
                   (AVFormatContext * *context, const AVOutputFormat* format, const char* formatName,
                    const char* fileName),
                   (context, format, formatName, fileName))
CADENZIO_ON_DEMAND(avformat, void, avformat_close_input, (AVFormatContext * *context), (context))
CADENZIO_ON_DEMAND(avformat, int, avformat_find_stream_info, (AVFormatContext * context, AVDictionary** options),
                   (context, options))
CADENZIO_ON_DEMAND(avformat, void, avformat_free_context, (AVFormatContext * context), (context))
CADENZIO_ON_DEMAND(avformat, int, avformat_index_get_entries_count, (const AVStream* stream), (stream))
CADENZIO_ON_DEMAND(avformat, const AVIndexEntry*, avformat_index_get_entry, (AVStream * stream, int index),
                   (stream, index))
CADENZIO_ON_DEMAND(avformat, AVStream*, avformat_new_stream, (AVFormatContext * context, const AVCodec* codec),
                   (context, codec))
CADENZIO_ON_DEMAND(avformat, int, avformat_open_input,
                   (AVFormatContext * *context, const char* url, const AVInputFormat* format, AVDictionary** options),
                   (context, url, format, options))
CADENZIO_ON_DEMAND(avformat, int, avformat_write_header, (AVFormatContext * context, AVDictionary** options),
                   (context, options))
CADENZIO_ON_DEMAND(avformat, AVIOContext*, avio_alloc_context,
                   (unsigned char* buffer, int size, int writes, void* opaque,
                    int (*read)(void* opaque, uint8_t* buffer, int size),
                    int (*write)(void* opaque, uint8_t* buffer, int size),
                    int64_t (*seek)(void* opaque, int64_t offset, int whence)),
                   (buffer, size, writes, opaque, read, write, seek))
CADENZIO_ON_DEMAND(avformat, int, avio_closep, (AVIOContext * *context), (context))
CADENZIO_ON_DEMAND(avformat, void, avio_context_free, (AVIOContext * *context), (context))
CADENZIO_ON_DEMAND(avformat, int, avio_open2,
                   (AVIOContext * *context, const char* url, int flags, const AVIOInterruptCB* interrupt,
                    AVDictionary** options),
                   (context, url, flags, interrupt, options))

// libswresample
CADENZIO_ON_DEMAND(swresample, int, swr_alloc_set_opts2,
                   (SwrContext * *context, AVChannelLayout* outLayout, enum AVSampleFormat outFormat, int outRate,
                    AVChannelLayout* inLayout, enum AVSampleFormat inFormat, int inRate, int logOffset,
                    void* logContext),
                   (context, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logContext))
CADENZIO_ON_DEMAND(swresample, int, swr_convert,
                   (SwrContext * context, uint8_t** out, int outCount, const uint8_t** in, int inCount),
                   (context, out, outCount, in, inCount))
CADENZIO_ON_DEMAND(swresample, void, swr_free, (SwrContext * *context), (context))
CADENZIO_ON_DEMAND(swresample, int, swr_get_out_samples, (SwrContext * context, int inSamples), (context, inSamples))
CADENZIO_ON_DEMAND(swresample, int, swr_init, (SwrContext * context), (context))
