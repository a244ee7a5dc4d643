/*
 * Keeps a picture in up to four buffers and can delay making them until they are first needed.
 * Paint goes into `pixels_`, and `upload` publishes it and raises the version. `uploadedPixels`
 * picks the buffer that holds the published picture: `pixels_` while there is no new paint,
 * `uploaded_` when there is, and for a texture with a base either `composite_` or, under an
 * untouched white layer, `base_` itself. Const readers fill buffers through `materialise`, so even
 * a read can change the object. After release the texture holds no pixels and painting does
 * nothing.
 */
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace platform {

namespace {

std::uint64_t nextTextureId()
{
    // Counts from 1, and the increment is atomic, so textures made on different threads still get
    // different ids.
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1);
}

std::uint8_t toByte(float channel)
{
    // Clamping first keeps the rounded result within 0 to 255; 0.5 becomes 127.5 and rounds up to
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

constexpr float kByteToUnit = 1.0f / 255.0f;

} // namespace

Texture::Texture(int width, int height)
    : Texture(width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width) *
                                        static_cast<std::size_t>(height) * 4u))
{
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), id_(nextTextureId())
{
    assert(width >= 0 && height >= 0);
    assert(pixels_.size() ==
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
}

Texture::Texture(int width, int height, Filler fill)
    : width_(width), height_(height), fill_(std::move(fill)), id_(nextTextureId())
{
    assert(width >= 0 && height >= 0);
}

std::size_t Texture::byteCount() const
{
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u;
}

std::vector<std::uint8_t> Texture::takeFilled(Filler& filler) const
{
    // A filler runs once; the texture keeps what it made.
    Filler fill = std::move(filler);
    // A moved-from `std::function` is in an unspecified state, so it is emptied explicitly; the
    // callers' `if` tests rely on that to run it once.
    filler = nullptr;
    std::vector<std::uint8_t> bytes = fill();
    if (bytes.size() != byteCount()) {
        // A picture that could not be made the size it was packed at: transparent black.
        bytes.assign(byteCount(), 0);
    }
    return bytes;
}

void Texture::materialise() const
{
    if (fill_) {
        pixels_ = takeFilled(fill_);
    } else if (!whiteLayer_ && !released_ && pixels_.size() != byteCount()) {
        // Made without a filler: transparent black.
        pixels_.assign(byteCount(), 0);
    }
    if (whiteLayer_) {
        whiteLayer_ = false;
        pixels_.assign(byteCount(), 255u);
        // The base has to exist before the copy below: with the white layer gone, `uploadedPixels`
        // returns `composite_`, which must show the published picture even before the next upload.
        materialiseBase();
        // Under a white layer the product is the base itself, byte for byte.
        composite_ = base_;
    }
}

void Texture::materialiseBase() const
{
    if (fillBase_) {
        base_ = takeFilled(fillBase_);
    }
}

const std::uint8_t* Texture::pixels() const
{
    materialise();
    return pixels_.data();
}

Color Texture::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || released_) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    if (whiteLayer_) {
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    materialise();
    const std::uint8_t* p =
        &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                  static_cast<std::size_t>(x)) *
                 4u];
    return {p[0] * kByteToUnit, p[1] * kByteToUnit, p[2] * kByteToUnit, p[3] * kByteToUnit};
}

void Texture::keepUploadedPicture()
{
    // With a base, `composite_` already holds the published picture apart from the paint, so no
    // copy is taken.
    if (!painted_ && !hasBase_) {
        // The drawing side reads the uploaded picture until the next upload; keep it apart
        // from the paint that follows. The buffer's capacity is reused from upload to upload.
        uploaded_.assign(pixels_.begin(), pixels_.end());
        painted_ = true;
    }
}

void Texture::setPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || released_) {
        return;
    }
    materialise();
    // Must come before the write, or the saved picture would contain the new paint.
    keepUploadedPicture();
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(x)) *
                               4u];
    p[0] = toByte(color.r);
    p[1] = toByte(color.g);
    p[2] = toByte(color.b);
    p[3] = toByte(color.a);
    if (hasBase_) {
        dirty_.push_back(static_cast<std::size_t>(p - pixels_.data()));
    }
}

void Texture::fill(Color color)
{
    if (released_) {
        return;
    }
    materialise();
    keepUploadedPicture();
    const std::uint8_t px[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        std::copy(px, px + 4, &pixels_[i]);
    }
    // Makes the next upload of a texture with a base recompose everything, so single pixels need
    // not be listed.
    allDirty_ = true;
}

void Texture::upload()
{
    if (released_) {
        return;
    }
    painted_ = false;
    uploaded_.clear();
    if (hasBase_ && !whiteLayer_) {
        materialiseBase();
        if (allDirty_) {
            compose();
        } else {
            for (std::size_t index : dirty_) {
                composePixel(index);
            }
        }
    }
    dirty_.clear();
    allDirty_ = false;
    ++version_;
}

void Texture::setMultiplyBase(std::vector<std::uint8_t> rgba)
{
    assert(rgba.size() == byteCount());
    // Gives the product real master bytes to multiply, and ends a pending white layer while the
    // old base is still in place.
    materialise();
    hasBase_ = true;
    fillBase_ = nullptr;
    base_ = std::move(rgba);
    composite_.resize(base_.size());
    allDirty_ = true;
    upload();
}

void Texture::setMultiplyBase(Filler base)
{
    fill_ = nullptr;
    // Swapping with an empty vector gives the memory back, which `clear` would keep as capacity.
    // Earlier paint is dropped along with it.
    std::vector<std::uint8_t>().swap(pixels_);
    std::vector<std::uint8_t>().swap(uploaded_);
    std::vector<std::uint8_t>().swap(base_);
    std::vector<std::uint8_t>().swap(composite_);
    dirty_.clear();
    hasBase_ = true;
    whiteLayer_ = true;
    painted_ = false;
    fillBase_ = std::move(base);
    allDirty_ = false;
    // Under the white layer this composes nothing; it raises the version so the drawing side reads
    // the picture again.
    upload();
}

void Texture::composePixel(std::size_t index)
{
    for (std::size_t c = 0; c < 3; ++c) {
        const unsigned product = static_cast<unsigned>(base_[index + c]) * pixels_[index + c];
        // Adding 127 rounds to nearest: base 200 times master 127 is 25400, and 25527 / 255 gives
        // 100, where plain truncation would give 99.
        composite_[index + c] = static_cast<std::uint8_t>((product + 127u) / 255u);
    }
    composite_[index + 3] = base_[index + 3];
}

void Texture::compose()
{
    for (std::size_t i = 0; i < base_.size(); i += 4) {
        composePixel(i);
    }
}

void Texture::releaseMasterCopy()
{
    assert(deviceOnly_ && "only pictures the game never paints or reads give up their copy");
    released_ = true;
    fill_ = nullptr;
    fillBase_ = nullptr;
    std::vector<std::uint8_t>().swap(pixels_);
    std::vector<std::uint8_t>().swap(uploaded_);
    std::vector<std::uint8_t>().swap(base_);
    std::vector<std::uint8_t>().swap(composite_);
    std::vector<std::size_t>().swap(dirty_);
}

std::shared_ptr<Texture> Texture::onDevice(int width, int height, std::string name)
{
    // An empty filler means nothing is pending, and `released_` then stops `materialise` from
    // allocating a blank picture.
    auto texture = std::make_shared<Texture>(width, height, Filler{});
    texture->deviceOnly_ = true;
    texture->released_ = true;
    texture->devicePicture_ = std::move(name);
    return texture;
}

const std::uint8_t* Texture::uploadedPixels() const
{
    if (released_) {
        return nullptr;
    }
    if (hasBase_) {
        materialiseBase();
        return whiteLayer_ ? base_.data() : composite_.data();
    }
    materialise();
    return painted_ ? uploaded_.data() : pixels_.data();
}

} // namespace platform
