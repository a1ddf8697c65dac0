#pragma once
// FFmpeg's functions that the video decoder calls, found when the first
// video is opened rather than when the program starts. FFmpeg's libraries
// bring some hundred others with them (codecs, network and disc libraries);
// mapping and relocating them cost every start of the program and of every
// tool that never opens a video.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace qm::video {

#define QINGMU_FFMPEG_FUNCTIONS(X)                                                                               \
    X(av_dict_free) X(av_dict_set) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_free) X(av_freep) \
    X(av_log_set_level) X(av_malloc) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref)                     \
    X(av_probe_input_buffer2) X(av_read_frame) X(av_rescale_q) X(av_seek_frame) X(av_strerror)                   \
    X(avcodec_alloc_context3) X(avcodec_find_decoder) X(avcodec_flush_buffers) X(avcodec_free_context)            \
    X(avcodec_open2) X(avcodec_parameters_to_context) X(avcodec_receive_frame) X(avcodec_send_packet)             \
    X(avformat_alloc_context) X(avformat_close_input) X(avformat_find_stream_info) X(avformat_open_input)         \
    X(avformat_seek_file) X(avio_alloc_context) X(avio_context_free) X(sws_freeContext) X(sws_getCachedContext)   \
    X(sws_scale)

struct FfmpegFunctions {
#define QINGMU_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    QINGMU_FFMPEG_FUNCTIONS(QINGMU_FFMPEG_POINTER)
#undef QINGMU_FFMPEG_POINTER
};

// Loads the libraries once (later calls return the first outcome) and
// silences FFmpeg's log. False, with the reason in *error, when a library
// or one of its functions cannot be found.
bool loadFfmpeg(std::string* error);

// Whether loadFfmpeg has succeeded; never loads.
bool ffmpegLoaded();

// The functions; only after loadFfmpeg has returned true.
const FfmpegFunctions& ff();

} // namespace qm::video
