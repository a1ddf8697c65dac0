/*
 * Turns a QImage into JPEG bytes in memory and JPEG bytes back into a Format_RGB32 QImage. The
 * public functions fill a job on the heap, install the error callbacks and hand the job to
 * runEncode or runDecode, which set the jump target and then drive libjpeg one row at a time.
 * Results come back through the job: a growing malloc buffer and its size, the caller's picture,
 * or a message that failText turns into the error string. Reading a file only loads its bytes and
 * passes them to the same decoding path.
 */
#include "platform/gui/jpeg.h"

#include "platform/gui/file_bytes.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

// libjpeg reports errors through a callback that must not return. Ours
// longjmps back to the routine that started the work. That routine keeps all
// its state in a job object reached through a pointer, holds no C++ object
// with a destructor across the jump, and lets libjpeg's memory pools own
// every buffer it allocates while libjpeg runs.

namespace qm::jpeg {
namespace {

// A progressive stream may hold any number of scans; one with more than this
// is refused rather than decoded for minutes.
constexpr int kMaxScans = 500;

struct ErrorManager {
    // Must stay the first member: libjpeg only knows a jpeg_error_mgr pointer, and the callbacks
    // cast it back to the whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings and trace messages are not printed.
void onOutputMessage(j_common_ptr) {}

void installErrorManager(ErrorManager* err)
{
    // Fills in every default callback, so the two overrides have to come after it.
    jpeg_std_error(&err->pub);
    err->pub.error_exit = onError;
    err->pub.output_message = onOutputMessage;
    // An empty message means there is no detail, and failText then leaves out the colon and what
    // follows it.
    err->message[0] = '\0';
}

std::string failText(const char* what, const char* libMessage)
{
    return std::string("JPEG: ") + what + (libMessage[0] ? std::string(": ") + libMessage : std::string());
}

// ---- encoding ---------------------------------------------------------------

struct EncodeJob {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    jpeg_destination_mgr dest;
    // Taken with malloc and grown with realloc inside the callbacks; encode frees it whether the
    // run succeeds or fails.
    unsigned char* buffer;
    std::size_t capacity;
    std::size_t size;
    const QImage* image; // Format_RGB32
    int quality;
};

void initDestination(j_compress_ptr cinfo)
{
    auto* job = static_cast<EncodeJob*>(cinfo->client_data);
    job->capacity = 65536;
    job->buffer = static_cast<unsigned char*>(std::malloc(job->capacity));
    if (!job->buffer) {
        // error_exit is onError, which formats this code into the message and jumps to runEncode,
        // so the lines below never see a null buffer.
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
    job->dest.next_output_byte = job->buffer;
    job->dest.free_in_buffer = job->capacity;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    // Called when the whole buffer is full: double it.
    auto* job = static_cast<EncodeJob*>(cinfo->client_data);
    // libjpeg does not keep free_in_buffer current at this call, so the fill level is the whole
    // capacity. The first call goes from 65536 to 131072 bytes, with writing resumed at offset
    // 65536 and 65536 bytes free.
    const std::size_t used = job->capacity;
    // The result goes into a separate pointer because a failed realloc leaves the old block
    // allocated; job->buffer still holds it for encode to free.
    auto* grown = static_cast<unsigned char*>(std::realloc(job->buffer, job->capacity * 2));
    if (!grown) {
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
    job->buffer = grown;
    job->capacity *= 2;
    job->dest.next_output_byte = job->buffer + used;
    job->dest.free_in_buffer = job->capacity - used;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    auto* job = static_cast<EncodeJob*>(cinfo->client_data);
    // The unused tail is subtracted: a capacity of 65536 with 60000 bytes free gives a size of
    // 5536.
    job->size = job->capacity - job->dest.free_in_buffer;
}

bool runEncode(EncodeJob* job)
{
    // Has to be set before the first libjpeg call that can fail. After a jump only job is used,
    // because locals changed since setjmp would have indeterminate values.
    if (setjmp(job->err.jump)) {
        jpeg_destroy_compress(&job->cinfo);
        return false;
    }
    // Zeroes the struct except err and client_data, which is why encode sets err beforehand and
    // dest is attached afterwards.
    jpeg_create_compress(&job->cinfo);
    job->cinfo.client_data = job;
    job->dest.init_destination = initDestination;
    job->dest.empty_output_buffer = emptyOutputBuffer;
    job->dest.term_destination = termDestination;
    job->cinfo.dest = &job->dest;

    const int width = job->image->width();
    const int height = job->image->height();
    job->cinfo.image_width = static_cast<JDIMENSION>(width);
    job->cinfo.image_height = static_cast<JDIMENSION>(height);
    job->cinfo.input_components = 3;
    job->cinfo.in_color_space = JCS_RGB;
    // Picks defaults from in_color_space, so the input description comes first; it also resets the
    // compression settings, so quality, sampling and DCT method come after.
    jpeg_set_defaults(&job->cinfo);
    jpeg_set_quality(&job->cinfo, job->quality, TRUE);
    // Full-resolution colour (4:4:4): LED pictures are single lit pixels in
    // saturated colours, which halved chroma would smear into their
    // neighbours. Also the accurate integer DCT, whatever the default.
    for (int c = 0; c < job->cinfo.num_components; ++c) {
        job->cinfo.comp_info[c].h_samp_factor = 1;
        job->cinfo.comp_info[c].v_samp_factor = 1;
    }
    job->cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&job->cinfo, TRUE);

    // Belongs to the image pool, which jpeg_finish_compress releases, or jpeg_destroy_compress
    // after an error.
    JSAMPARRAY row = (*job->cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&job->cinfo), JPOOL_IMAGE,
                                                     static_cast<JDIMENSION>(width) * 3, 1);
    while (job->cinfo.next_scanline < job->cinfo.image_height) {
        const auto* src = reinterpret_cast<const QRgb*>(job->image->constScanLine(static_cast<int>(job->cinfo.next_scanline)));
        JSAMPLE* dst = row[0];
        for (int x = 0; x < width; ++x) {
            *dst++ = static_cast<JSAMPLE>(qRed(src[x]));
            *dst++ = static_cast<JSAMPLE>(qGreen(src[x]));
            *dst++ = static_cast<JSAMPLE>(qBlue(src[x]));
        }
        // Advances next_scanline, which is what ends the loop.
        jpeg_write_scanlines(&job->cinfo, row, 1);
    }
    jpeg_finish_compress(&job->cinfo);
    jpeg_destroy_compress(&job->cinfo);
    return true;
}

// ---- decoding ---------------------------------------------------------------

struct DecodeJob {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    // Borrowed from the caller's span, so it must stay valid until runDecode returns.
    const std::uint8_t* data;
    std::size_t size;
    DecodeLimits limits;
    // Points at a local of decode, outside the frames a jump skips, so its destructor still runs.
    QImage* image;
    const char* what; // the stage that failed, for the message
};

void onProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        // Scan 500 still passes and scan 501 stops the work. The message is written here and the
        // jump made directly, since onError would overwrite it with libjpeg's own text.
        if (d->input_scan_number > kMaxScans) {
            auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
            std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxScans);
            std::longjmp(err->jump, 1);
        }
    }
}

bool runDecode(DecodeJob* job)
{
    if (setjmp(job->err.jump)) {
        jpeg_destroy_decompress(&job->cinfo);
        return false;
    }
    jpeg_create_decompress(&job->cinfo);
    // Set after the create call, which would have cleared cinfo.progress.
    job->progress.progress_monitor = onProgress;
    job->cinfo.progress = &job->progress;
    jpeg_mem_src(&job->cinfo, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(&job->cinfo, TRUE);

    // 64-bit, because two sides of up to 65535 multiply to more than 32 signed bits hold. With the
    // default limits 8192 x 8192 is exactly 67108864 pixels and passes, while 32768 x 2049 is
    // refused.
    const std::int64_t w = job->cinfo.image_width;
    const std::int64_t h = job->cinfo.image_height;
    if (w > job->limits.maxSide || h > job->limits.maxSide || w * h > job->limits.maxPixels) {
        std::snprintf(job->err.message, sizeof job->err.message, "picture of %lld x %lld pixels is too large",
                      static_cast<long long>(w), static_cast<long long>(h));
        job->what = "refused";
        jpeg_destroy_decompress(&job->cinfo);
        return false;
    }
    // libjpeg converts YCCK to CMYK itself; the step from CMYK to RGB is done in the row loop
    // below. Greyscale is expanded to RGB by libjpeg, so it takes the three-component branch.
    const bool cmyk = job->cinfo.jpeg_color_space == JCS_CMYK || job->cinfo.jpeg_color_space == JCS_YCCK;
    job->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&job->cinfo);

    const int width = static_cast<int>(job->cinfo.output_width);
    const int height = static_cast<int>(job->cinfo.output_height);
    const int comps = job->cinfo.output_components;
    *job->image = QImage(width, height, QImage::Format_RGB32);
    // A plain return rather than a jump, so the decompressor has to be destroyed here too.
    if (job->image->isNull()) {
        std::snprintf(job->err.message, sizeof job->err.message, "not enough memory for %d x %d pixels", width,
                      height);
        jpeg_destroy_decompress(&job->cinfo);
        return false;
    }
    // Adobe writes CMYK inverted (0 = full ink).
    const bool inverted = job->cinfo.saw_Adobe_marker;
    JSAMPARRAY row = (*job->cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&job->cinfo), JPOOL_IMAGE,
                                                     static_cast<JDIMENSION>(width * comps), 1);
    while (job->cinfo.output_scanline < job->cinfo.output_height) {
        // Taken before the read, which advances output_scanline.
        const int y = static_cast<int>(job->cinfo.output_scanline);
        jpeg_read_scanlines(&job->cinfo, row, 1);
        auto* dst = reinterpret_cast<QRgb*>(job->image->scanLine(y));
        const JSAMPLE* src = row[0];
        if (comps == 4) {
            for (int x = 0; x < width; ++x, src += 4) {
                int c = src[0], m = src[1], yy = src[2], k = src[3];
                // Brings both conventions to 255 = no ink, so that multiplying by k darkens. Plain
                // CMYK with c = 0 and k = 127 becomes 255 and 128, giving red 255 * 128 / 255 =
                // 128.
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                dst[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
            }
        } else {
            for (int x = 0; x < width; ++x, src += 3)
                dst[x] = qRgb(src[0], src[1], src[2]);
        }
    }
    jpeg_finish_decompress(&job->cinfo);
    jpeg_destroy_decompress(&job->cinfo);
    return true;
}

} // namespace

// On success *out is replaced, so out must not be null; on failure it is left untouched. error may
// be null.
bool encode(const QImage& image, int quality, std::string* out, std::string* error)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        if (error)
            *error = "JPEG: the picture is empty";
        return false;
    }
    // Kept in a local that outlives runEncode, since the job only points at it. The fixed format
    // lets the row loop read each pixel as a QRgb.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    auto job = std::make_unique<EncodeJob>();
    installErrorManager(&job->err);
    job->cinfo.err = &job->err.pub;
    job->buffer = nullptr;
    job->capacity = 0;
    job->size = 0;
    job->image = &rgb;
    job->quality = std::clamp(quality, 1, 100);
    const bool ok = runEncode(job.get());
    if (ok)
        out->assign(reinterpret_cast<const char*>(job->buffer), job->size);
    else if (error)
        *error = failText("cannot encode", job->err.message);
    std::free(job->buffer);
    return ok;
}

QImage decode(std::span<const std::uint8_t> data, std::string* error, const DecodeLimits& limits)
{
    QImage image;
    auto job = std::make_unique<DecodeJob>();
    installErrorManager(&job->err);
    job->cinfo.err = &job->err.pub;
    job->data = data.data();
    job->size = data.size();
    job->limits = limits;
    job->image = &image;
    job->what = "cannot decode";
    if (!runDecode(job.get())) {
        if (error)
            *error = failText(job->what, job->err.message);
        // Not the local image, which may already hold some rows if the error came midway.
        return {};
    }
    if (error)
        error->clear();
    return image;
}

QImage read(const std::filesystem::path& path, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readFileBytes(path, &bytes, &why)) {
        if (error)
            *error = "JPEG: " + why;
        return {};
    }
    QImage image = decode(bytes, error);
    // decode has already written the reason, so only the path is added, as in "JPEG: cannot
    // decode: more than 500 scans (a.jpg)".
    if (image.isNull() && error)
        *error += " (" + path.string() + ")";
    return image;
}

} // namespace qm::jpeg
