#pragma once
// Memory device contexts are taken from a pool and given back rather than
// created and deleted for every off-screen bitmap.
#include <deque>
#include <memory>

#include "platform/gdi/device_context.h"

// The free memory contexts, first in, first out. Grows during the run and is
// emptied (its contexts deleted) at exit.
class MemDCPool {
public:
    static MemDCPool& Instance();
    ~MemDCPool();

    // The head of the list, or a new memory context when the list is empty.
    std::unique_ptr<platform::gdi::DcHandle> Take();
    // Appends a context to the tail.
    void Give(std::unique_ptr<platform::gdi::DcHandle> handle);
    size_t FreeCount() const { return free_.size(); }
    const platform::gdi::DcHandle* Head() const { return free_.empty() ? nullptr : free_.front().get(); }

private:
    MemDCPool() = default;
    std::deque<std::unique_ptr<platform::gdi::DcHandle>> free_;
};

// A memory context from the pool. It remembers the bitmap that was selected
// when it was taken; users select it back (RestoreOriginalBitmap) before the
// object goes. The context keeps whatever colours, modes and palette its last
// user set.
class CPooledMemDC : public platform::gdi::DeviceContext {
public:
    CPooledMemDC();
    ~CPooledMemDC() override;

    void RestoreOriginalBitmap();
    platform::gdi::Bitmap* OriginalBitmap() const { return original_; }

private:
    std::unique_ptr<platform::gdi::DcHandle> pooled_;
    platform::gdi::Bitmap* original_ = nullptr;
};

// A pooled context with its own bitmap (compatible with a given context) for
// saving and restoring a rectangle of another context.
class COffscreenDC : public CPooledMemDC {
public:
    // The bitmap takes the format of dc's selected bitmap (colour without dc).
    COffscreenDC(platform::gdi::DeviceContext* dc, int width, int height);
    ~COffscreenDC() override;

    // Copies rect of dc into the own bitmap at (0, 0) and remembers rect.
    void SaveBackground(platform::gdi::DeviceContext* dc, const platform::gdi::Rect& rect);
    // Copies the own bitmap back to the remembered rectangle of dc.
    void RestoreBackground(platform::gdi::DeviceContext* dc);

    const platform::gdi::Bitmap& Image() const { return bitmap_; }
    const platform::gdi::Rect& SavedRect() const { return saved_; }
    bool IsSaved() const { return isSaved_; }

private:
    platform::gdi::Bitmap bitmap_;
    platform::gdi::Rect saved_;
    bool isSaved_ = false;
};

// A bitmap of the format a context draws into (its selected bitmap's).
platform::gdi::BitmapFormat CompatibleFormat(const platform::gdi::DeviceContext* dc);

// BitBlt of the rectangle's size from the source point; a null source passes
// no source (for operations without one).
bool BitBltRect(platform::gdi::DeviceContext* dest, const platform::gdi::Rect& destRect,
                const platform::gdi::DeviceContext* source, platform::gdi::Point sourcePoint, platform::gdi::Rop rop);
