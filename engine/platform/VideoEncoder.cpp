/*
 * Scales RGBA frames, encodes them as H.264 and muxes them into an MP4, with the slow work on one
 * worker thread. Open builds the whole FFmpeg pipeline on the caller's thread, then hands it to
 * the worker, which alone uses it from then on. Push and Finish only change the state under the
 * mutex and wake Run, which empties the queue before it closes the file and reports the outcome.
 * Spent pixel buffers go back to a pool that TakeBuffer serves. Another Open needs Finish and then
 * Wait first, because the joined thread is what marks the encoder as free.
 */
#include "engine/platform/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <filesystem>

namespace qv {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

struct VideoEncoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    int64_t pts = 0;
    std::string error;

    // Runs on half-built state too, when Open returns early: the free functions accept null. The
    // output handle lives inside the format context, so it has to be closed before that context is
    // freed.
    ~Impl() {
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&codec);
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_packet_free(&packet);
    }

    // Moves every finished packet into the file.
    bool Drain() {
        for (;;) {
            int rc = avcodec_receive_packet(codec, packet);
            // EAGAIN means the codec wants more input; EOF comes only after Close has sent the
            // null frame. Both end the loop normally.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return Fail("encoding failed: " + AvError(rc));
            if (packet->duration <= 0) packet->duration = 1;  // one frame, in codec ticks
            // The muxer may have replaced the stream's time base when the header was written. With
            // a codec base of 1/30 and a stream base of 1/15360, tick 3 becomes 1536.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            rc = av_interleaved_write_frame(format, packet);
            if (rc < 0) return Fail("writing the video failed: " + AvError(rc));
        }
    }

    bool Encode(const VideoFrame& f) {
        // Reuses the scaler while the frame size stays the same and rebuilds it when it changes,
        // so the output size stays fixed whatever comes in.
        scaler = sws_getCachedContext(scaler, f.width, f.height, AV_PIX_FMT_RGBA, codec->width,
                                      codec->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                      nullptr, nullptr);
        if (!scaler) return Fail("cannot convert the frame");
        // The encoder may still hold a reference to the last picture's buffer; this gives a fresh
        // one in that case instead of overwriting it.
        int rc = av_frame_make_writable(picture);
        if (rc < 0) return Fail("out of memory: " + AvError(rc));
        // GL rows run bottom-up: start at the last row and step backwards.
        const int stride = f.width * 4;
        // For a 4 x 3 frame the stride is 16, so reading starts at byte 32 and goes on to 16 and
        // 0.
        const uint8_t* top = f.pixels.data() + static_cast<size_t>(f.height - 1) * stride;
        const uint8_t* src[1] = {top};
        const int srcStride[1] = {-stride};
        sws_scale(scaler, src, srcStride, 0, f.height, picture->data, picture->linesize);
        // One conversion serves all the ticks: with pts at 10 and ticks of 3, the picture is sent
        // as 10, 11 and 12, and the next frame starts at 13.
        for (int i = 0; i < f.ticks; ++i) {
            picture->pts = pts++;
            rc = avcodec_send_frame(codec, picture);
            if (rc < 0) return Fail("encoding failed: " + AvError(rc));
            if (!Drain()) return false;
        }
        return true;
    }

    bool Close() {
        bool ok = error.empty();
        if (codec && ok) {
            // The null frame switches the encoder to draining, so Drain hands over whatever is
            // still held back.
            avcodec_send_frame(codec, nullptr);
            ok = Drain();
        }
        if (format && ok) {
            int rc = av_write_trailer(format);
            if (rc < 0) ok = Fail("finishing the video failed: " + AvError(rc));
        }
        if (format && format->pb) avio_closep(&format->pb);
        return ok;
    }

    // Keeps the first error, since later ones tend to follow from it, and returns false so that
    // callers can return it directly.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
};

// A joinable thread must not be destroyed, so this blocks until queued frames are encoded. If
// Finish was already called, the second call does nothing and the earlier callback stays.
VideoEncoder::~VideoEncoder() {
    if (worker_.joinable()) {
        Finish(nullptr);
        Wait();
    }
}

bool VideoEncoder::Open(const std::string& path, int sourceWidth, int sourceHeight, int fps,
                        std::string& error) {
    if (worker_.joinable() || sourceWidth < 2 || sourceHeight < 2 || fps <= 0) {
        error = "bad video size";
        return false;
    }
    // The libraries' chatter is no concern of the player's; failures come back as errors.
    av_log_set_level(AV_LOG_ERROR);
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    fps_ = fps;
    width_ = sourceWidth;
    height_ = sourceHeight;
    if (width_ > kMaxWidth) {
        // Widened to 64 bits for the product. A 1080 x 1919 source gives 720 x 1279, then 1278
        // below, as YUV420P halves the colour planes in both directions.
        height_ = static_cast<int>(static_cast<int64_t>(height_) * kMaxWidth / width_);
        width_ = kMaxWidth;
    }
    width_ &= ~1;
    height_ &= ~1;
    path_ = path;

    auto impl = std::make_unique<Impl>();
    Impl& s = *impl;
    const std::string part = path + ".part";
    // The format is named outright because the ".part" ending says nothing about it.
    int rc = avformat_alloc_output_context2(&s.format, nullptr, "mp4", part.c_str());
    if (rc < 0 || !s.format) {
        error = "no MP4 writer: " + AvError(rc);
        return false;
    }
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!h264) {
        error = "no H.264 encoder in this FFmpeg";
        return false;
    }
    s.stream = avformat_new_stream(s.format, nullptr);
    s.codec = avcodec_alloc_context3(h264);
    s.packet = av_packet_alloc();
    s.picture = av_frame_alloc();
    if (!s.stream || !s.codec || !s.packet || !s.picture) {
        error = "out of memory";
        return false;
    }
    s.codec->width = width_;
    s.codec->height = height_;
    s.codec->time_base = AVRational{1, fps};
    s.codec->framerate = AVRational{fps, 1};
    s.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // A key frame at least every two seconds; fragments are cut at key frames, so this also bounds
    // their length.
    s.codec->gop_size = fps * 2;
    s.codec->max_b_frames = 0;
    s.codec->thread_count = 2;  // leave the other cores to the game
    // MP4 keeps the codec's parameter sets in its header, so the flag must be set before the codec
    // is opened.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", "veryfast", 0);
    av_dict_set(&options, "crf", "23", 0);
    // No look-ahead queue of raw frames: tens of megabytes less while recording.
    av_dict_set(&options, "tune", "zerolatency", 0);
    rc = avcodec_open2(s.codec, h264, &options);
    av_dict_free(&options);
    if (rc < 0) {
        error = "cannot start the H.264 encoder: " + AvError(rc);
        return false;
    }
    // Has to follow avcodec_open2, which fills in the header data copied here.
    avcodec_parameters_from_context(s.stream->codecpar, s.codec);
    s.stream->time_base = s.codec->time_base;
    s.picture->format = AV_PIX_FMT_YUV420P;
    s.picture->width = width_;
    s.picture->height = height_;
    if ((rc = av_frame_get_buffer(s.picture, 0)) < 0) {
        error = "out of memory: " + AvError(rc);
        return false;
    }
    if ((rc = avio_open(&s.format->pb, part.c_str(), AVIO_FLAG_WRITE)) < 0) {
        error = "cannot write " + part + ": " + AvError(rc);
        return false;
    }
    // Fragments as it goes: what was written before a crash still plays.
    AVDictionary* muxing = nullptr;
    av_dict_set(&muxing, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    rc = avformat_write_header(s.format, &muxing);
    av_dict_free(&muxing);
    if (rc < 0) {
        error = "cannot write the MP4 header: " + AvError(rc);
        std::error_code ec;
        std::filesystem::remove(part, ec);
        return false;
    }
    // Ownership passes to Run, which wraps the pointer again. The counters and flags are reset
    // before the thread exists to read them.
    impl_ = impl.release();
    finishing_ = finished_ = false;
    written_ = dropped_ = 0;
    worker_ = std::thread([this] { Run(); });
    return true;
}

void VideoEncoder::Push(VideoFrame frame) {
    {
        std::lock_guard lock(mutex_);
        if (!worker_.joinable() || finishing_) return;
        if (queue_.size() >= kQueueMax) {
            // Counted in ticks, not pictures, as framesWritten is.
            dropped_ += frame.ticks;
            spare_.push_back(std::move(frame.pixels));
            return;
        }
        queue_.push_back(std::move(frame));
    }
    wake_.notify_one();
}

std::vector<uint8_t> VideoEncoder::TakeBuffer() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) return {};
    std::vector<uint8_t> buffer = std::move(spare_.back());
    spare_.pop_back();
    return buffer;
}

void VideoEncoder::Finish(std::function<void(const std::string&, const std::string&)> done) {
    {
        std::lock_guard lock(mutex_);
        if (finishing_) return;
        finishing_ = true;
        done_ = std::move(done);
    }
    wake_.notify_one();
}

// Returns only once Run has ended, which takes a Finish call first.
void VideoEncoder::Wait() {
    if (worker_.joinable()) worker_.join();
}

bool VideoEncoder::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

int64_t VideoEncoder::framesWritten() const {
    std::lock_guard lock(mutex_);
    return written_;
}

int64_t VideoEncoder::framesDropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void VideoEncoder::Run() {
    std::unique_ptr<Impl> s(impl_);
    for (;;) {
        VideoFrame frame;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return finishing_ || !queue_.empty(); });
            if (queue_.empty()) break;  // finishing, and everything is written
            frame = std::move(queue_.front());
            queue_.pop_front();
        }
        const bool whole =
            frame.pixels.size() >= static_cast<size_t>(frame.width) * frame.height * 4;
        // A short buffer is skipped, as scaling would read past its end. After an error, frames
        // are still taken off the queue but not encoded, so their buffers keep returning to the
        // pool.
        const bool ok = whole && frame.width > 0 && s->error.empty() && s->Encode(frame);
        std::lock_guard lock(mutex_);
        if (ok) written_ += frame.ticks;
        spare_.push_back(std::move(frame.pixels));
    }
    const bool ok = s->Close();
    const std::string part = path_ + ".part";
    std::error_code ec;
    // Copied out because the reset destroys it.
    std::string error = s->error;
    s.reset();
    if (ok) {
        std::filesystem::rename(part, path_, ec);
        if (ec) error = "cannot keep the video: " + ec.message();
    }
    std::function<void(const std::string&, const std::string&)> done;
    {
        std::lock_guard lock(mutex_);
        done = std::move(done_);
        finished_ = true;
    }
    // Called without the lock, so the callback can use finished() or the counters. It must not
    // call Wait, which would have the worker join itself.
    if (done) done(error.empty() ? path_ : std::string(), error);
}

}  // namespace qv
