/*
 * Recycles memory contexts through a shared pool and builds on them an offscreen bitmap that can
 * save and restore a rectangle. A pooled context notes the bitmap it arrived with, and owners
 * select that one again before their own bitmap goes away and the handle returns to the pool.
 */
#include "mapview/pooled_mem_dc.h"

using platform::gdi::Bitmap;
using platform::gdi::DcHandle;
using platform::gdi::DeviceContext;

MemDCPool& MemDCPool::Instance() {
    static MemDCPool pool;
    return pool;
}

MemDCPool::~MemDCPool() = default;

std::unique_ptr<DcHandle> MemDCPool::Take() {
    // The pool has no fixed size: an empty one creates a new handle, which joins the pool when
    // given back.
    if (free_.empty()) return DcHandle::CreateMemory();
    std::unique_ptr<DcHandle> h = std::move(free_.front());
    free_.pop_front();
    return h;
}

void MemDCPool::Give(std::unique_ptr<DcHandle> handle) {
    if (handle) free_.push_back(std::move(handle));
}

CPooledMemDC::CPooledMemDC() : pooled_(MemDCPool::Instance().Take()) {
    Attach(pooled_.get());
    original_ = CurrentBitmap();
}

CPooledMemDC::~CPooledMemDC() {
    // The context must let go of the handle before the pool can hand it to someone else.
    Detach();
    MemDCPool::Instance().Give(std::move(pooled_));
}

void CPooledMemDC::RestoreOriginalBitmap() {
    if (original_) SelectBitmap(original_);
}

platform::gdi::BitmapFormat CompatibleFormat(const DeviceContext* dc) {
    const Bitmap* b = dc ? dc->CurrentBitmap() : nullptr;
    // A missing context or bitmap counts as colour.
    return b && b->IsMonochrome() ? platform::gdi::BitmapFormat::Monochrome : platform::gdi::BitmapFormat::Color;
}

COffscreenDC::COffscreenDC(DeviceContext* dc, int width, int height) : bitmap_(width, height, CompatibleFormat(dc)) {
    SelectBitmap(&bitmap_);
}

COffscreenDC::~COffscreenDC() { RestoreOriginalBitmap(); }

void COffscreenDC::SaveBackground(DeviceContext* dc, const platform::gdi::Rect& rect) {
    // The pixels are kept at (0, 0), so the rectangle is remembered to tell RestoreBackground
    // where they belong.
    saved_ = rect;
    BitBltRect(this, {0, 0, rect.Width(), rect.Height()}, dc, {rect.left, rect.top}, platform::gdi::Rop::SrcCopy);
    isSaved_ = true;
}

void COffscreenDC::RestoreBackground(DeviceContext* dc) {
    BitBltRect(dc, saved_, this, {0, 0}, platform::gdi::Rop::SrcCopy);
}

bool BitBltRect(DeviceContext* dest, const platform::gdi::Rect& destRect, const DeviceContext* source,
                platform::gdi::Point sourcePoint, platform::gdi::Rop rop) {
    if (!dest) return false;
    return dest->BitBlt(destRect.left, destRect.top, destRect.Width(), destRect.Height(), source, sourcePoint.x,
                        sourcePoint.y, rop);
}
