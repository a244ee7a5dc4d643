#pragma once

#include "engine/core/Math.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A picture whose pixels live in a CPU master copy (8-bit RGBA), readable and writable by the
/// game, e.g. the road of a track that the riders' tires darken.
///
/// Pixel (0, 0) is the BOTTOM-left pixel and y grows upwards, the same orientation as the world:
/// on a road texture pixel x = world x * 100 + 360 and pixel y = world y * 100 + 640.
///
/// What is drawn is the picture as of the last `upload()`: painting changes only the master
/// copy, and the drawing side re-reads the picture when `version()` changes. Pixels painted but
/// not uploaded never show, even on a device that first meets the texture after the painting.
class Texture {
  public:
    /// A texture of `width` x `height` pixels, every pixel transparent black.
    Texture(int width, int height);
    /// A texture from 8-bit RGBA bytes, rows from the bottom up; `rgba` holds width*height*4 bytes.
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    /// Makes a picture's bytes (width*height*4, RGBA, rows from the bottom up) when they are
    /// first needed; a wrong size gives a transparent picture.
    using Filler = std::function<std::vector<std::uint8_t>()>;
    /// A texture whose picture is made by `fill` on the first read of its pixels (drawing,
    /// `getPixel`, painting), not before: art that a run never shows never takes memory.
    Texture(int width, int height, Filler fill);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    /// The master copy's pixel, channels 0..1; transparent black outside the texture.
    Color getPixel(int x, int y) const;
    /// Writes the master copy's pixel (channels clamped to 0..1, stored in 8 bits); a position
    /// outside the texture is ignored. Not visible until the next `upload()`.
    void setPixel(int x, int y, Color color);
    /// Sets every pixel of the master copy; not visible until the next `upload()`.
    void fill(Color color);
    /// Makes the master copy the picture that is drawn from the next frame on.
    void upload();

    /// Gives the texture a picture under its pixels: what is drawn is then that picture
    /// multiplied channel by channel by the master copy, with the picture's alpha. A road is
    /// loaded this way with a white master copy, so tire traces painted into it darken the
    /// coloured road in proportion instead of replacing its colours. `rgba` holds
    /// width*height*4 bytes, rows from the bottom up; takes effect as an upload would.
    void setMultiplyBase(std::vector<std::uint8_t> rgba);
    /// The same with a picture made by `base` when first drawn, over a white master copy that
    /// takes no memory until it is first painted: a road no rider has marked costs one picture.
    void setMultiplyBase(Filler base);

    /// Identity for device-side caches; never reused within a run.
    std::uint64_t id() const { return id_; }
    /// Grows by one on every `upload()`.
    std::uint32_t version() const { return version_; }
    /// The bytes of the picture as last uploaded (RGBA, rows from the bottom up, width*4 bytes a
    /// row); valid until the next `setPixel`, `fill` or `upload`. For the drawing side.
    const std::uint8_t* uploadedPixels() const;
    /// The master copy's bytes (RGBA, rows from the bottom up), for loaders and tests.
    const std::uint8_t* pixels() const;

    /// A picture the game never paints nor reads: once a device holds its copy, the device
    /// calls `releaseMasterCopy()` and only the device's copy stays in memory.
    void setDeviceOnly(bool on) { deviceOnly_ = on; }
    bool deviceOnly() const { return deviceOnly_; }
    /// Frees the CPU copies of a device-only picture. From then on `getPixel` reads transparent
    /// black, painting and uploads are ignored and `uploadedPixels()` is null: a device meeting
    /// the texture only now cannot draw it.
    void releaseMasterCopy();
    bool released() const { return released_; }

    /// A texture whose picture the display device loads itself, by `name`, from outside the
    /// game's memory (the web page's art, decoded by the browser straight into the device's
    /// copy): it holds no pixels at all, counts as device-only and released, and reads as
    /// transparent black. Empty for every other texture.
    static std::shared_ptr<Texture> onDevice(int width, int height, std::string name);
    const std::string& devicePicture() const { return devicePicture_; }

  private:
    /// Makes the master copy real: runs a pending filler, or writes the untouched white layer
    /// of a texture with a base (whose product is then kept apart from the base).
    void materialise() const;
    void materialiseBase() const;
    /// Runs `filler` once and clears it; bytes of the wrong size become transparent black.
    std::vector<std::uint8_t> takeFilled(Filler& filler) const;
    std::size_t byteCount() const;
    /// Keeps the uploaded picture before the first paint after an upload.
    void keepUploadedPicture();
    /// The drawn picture of a texture with a base: base times master copy, for one pixel or all.
    void composePixel(std::size_t index);
    void compose();

    int width_;
    int height_;
    /// Made on first use when a filler is pending or the white layer is untouched; reading
    /// functions make them, so they are mutable.
    mutable std::vector<std::uint8_t> pixels_;
    mutable Filler fill_;
    mutable Filler fillBase_;
    /// A texture with a base whose master copy is white and not yet held in memory; the
    /// product drawn is then the base itself.
    mutable bool whiteLayer_ = false;
    bool hasBase_ = false;
    /// The picture as last uploaded while the master copy has unuploaded paint; empty otherwise.
    std::vector<std::uint8_t> uploaded_;
    /// The picture under the pixels (see setMultiplyBase) and the product last uploaded; both
    /// empty for a plain texture.
    mutable std::vector<std::uint8_t> base_;
    mutable std::vector<std::uint8_t> composite_;
    /// Pixels painted since the last upload of a texture with a base: an upload recomposes only
    /// them, since a race paints a few hundred pixels between two uploads of a million.
    std::vector<std::size_t> dirty_;
    bool allDirty_ = false;
    bool painted_ = false;
    bool deviceOnly_ = false;
    bool released_ = false;
    std::string devicePicture_;
    std::uint64_t id_;
    std::uint32_t version_ = 0;
};

} // namespace platform
