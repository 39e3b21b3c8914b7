#include "audio/mp3_decoder.h"

#include <mpg123.h>

#include <cstdio>
#include <mutex>

namespace Mp3 {

struct Source {
    const uint8_t* data = nullptr;
    size_t size = 0;
    int64_t readPos = 0;
};

namespace {

// libmpg123 reads the file through these, straight from the caller's bytes.
ssize_t readCallback(void* handle, void* buffer, size_t bytes) {
    Source& d = *static_cast<Source*>(handle);
    const size_t left =
        d.readPos < static_cast<int64_t>(d.size) ? d.size - static_cast<size_t>(d.readPos) : 0;
    const size_t n = bytes < left ? bytes : left;
    if (n > 0) {
        const uint8_t* from = d.data + d.readPos;
        uint8_t* to = static_cast<uint8_t*>(buffer);
        for (size_t i = 0; i < n; ++i) to[i] = from[i];
    }
    d.readPos += static_cast<int64_t>(n);
    return static_cast<ssize_t>(n);
}

off_t seekCallback(void* handle, off_t offset, int whence) {
    Source& d = *static_cast<Source*>(handle);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = d.readPos;
    else if (whence == SEEK_END)
        base = static_cast<int64_t>(d.size);
    const int64_t target = base + static_cast<int64_t>(offset);
    if (target < 0 || target > static_cast<int64_t>(d.size)) return -1;
    d.readPos = target;
    return static_cast<off_t>(target);
}

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

bool open(Decoder& d, const uint8_t* data, size_t size) {
    close(d);
    if (!data || size == 0) return false;
    initLibrary();
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return false;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0.0);
    // A damaged stretch of any length is searched past for the next frame.
    mpg123_param(h, MPG123_RESYNC_LIMIT, -1, 0.0);
    // Float output only, in the file's own rate and channel count.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    d.source = new Source{data, size, 0};
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_replace_reader_handle(h, readCallback, seekCallback, nullptr) != MPG123_OK ||
        mpg123_open_handle(h, d.source) != MPG123_OK ||
        mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels < 1 || channels > 2 || encoding != MPG123_ENC_FLOAT_32) {
        mpg123_delete(h);
        delete d.source;
        d = Decoder{};
        return false;
    }
    // Keep the format fixed from here on: a stream that changes it mid-way
    // is decoded in the first format.
    mpg123_format_none(h);
    mpg123_format(h, rate, channels, MPG123_ENC_FLOAT_32);
    d.handle = reinterpret_cast<mpg123_handle_struct*>(h);
    d.channels = channels;
    d.rate = static_cast<int>(rate);
    return true;
}

void close(Decoder& d) {
    if (d.handle) {
        mpg123_handle* h = reinterpret_cast<mpg123_handle*>(d.handle);
        mpg123_close(h);
        mpg123_delete(h);
    }
    delete d.source;
    d = Decoder{};
}

bool isOpen(const Decoder& d) { return d.handle != nullptr; }

uint64_t readFrames(Decoder& d, float* out, uint64_t maxFrames) {
    if (!d.handle || !out || maxFrames == 0) return 0;
    mpg123_handle* h = reinterpret_cast<mpg123_handle*>(d.handle);
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(d.channels);
    uint8_t* to = reinterpret_cast<uint8_t*>(out);
    size_t wanted = static_cast<size_t>(maxFrames) * frameBytes;
    size_t got = 0;
    const int64_t startedAt = d.source->readPos;
    // A few rounds at most: each mpg123_read hands out what one MPEG frame
    // holds or asks to be called again after a format note.
    for (int round = 0; round < 64 && got < wanted; ++round) {
        size_t done = 0;
        const int r = mpg123_read(h, to + got, wanted - got, &done);
        got += done;
        if (r == MPG123_DONE || (r != MPG123_OK && r != MPG123_NEW_FORMAT &&
                                 d.source->readPos >= static_cast<int64_t>(d.source->size))) {
            d.ended = true;
            break;
        }
        // Any other error is a damaged frame: the next read resyncs.
    }
    // Nothing decoded and nothing read: the decoder is stuck, which is an end.
    if (got == 0 && d.source->readPos == startedAt) d.ended = true;
    return got / frameBytes;
}

bool seekToFrame(Decoder& d, uint64_t frame) {
    if (!d.handle) return false;
    mpg123_handle* h = reinterpret_cast<mpg123_handle*>(d.handle);
    const bool ok = mpg123_seek(h, static_cast<off_t>(frame), SEEK_SET) >= 0;
    if (ok) d.ended = false;
    return ok;
}

uint64_t frameCount(Decoder& d) {
    if (!d.handle) return 0;
    mpg123_handle* h = reinterpret_cast<mpg123_handle*>(d.handle);
    // Scanning walks the whole stream once, so the count is exact even
    // without a header frame; it keeps the current position.
    const off_t at = mpg123_tell(h);
    mpg123_scan(h);
    mpg123_seek(h, at < 0 ? 0 : at, SEEK_SET);
    const off_t n = mpg123_length(h);
    return n > 0 ? static_cast<uint64_t>(n) : 0;
}

bool decodeAll(const uint8_t* data, size_t size, std::vector<float>& out, int& channels,
               int& rate) {
    out.clear();
    Decoder d;
    if (!open(d, data, size)) return false;
    channels = d.channels;
    rate = d.rate;
    const uint64_t chunk = 4096;
    for (;;) {
        const size_t at = out.size();
        out.resize(at + chunk * static_cast<size_t>(channels));
        const uint64_t n = readFrames(d, out.data() + at, chunk);
        out.resize(at + static_cast<size_t>(n) * static_cast<size_t>(channels));
        if (n == 0) break;
    }
    close(d);
    return !out.empty();
}

}  // namespace Mp3
