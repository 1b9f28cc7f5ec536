#include "platform/ddraw/ddraw.h"

#include <cstring>

namespace platform::ddraw {

const char* ResultName(Result r) {
    switch (r) {
    case Result::Ok: return "ok";
    case Result::Generic: return "generic failure";
    case Result::InvalidParams: return "invalid parameters";
    case Result::InvalidRect: return "invalid rectangle";
    case Result::OutOfMemory: return "out of memory";
    case Result::SurfaceBusy: return "surface busy";
    case Result::WasStillDrawing: return "still drawing";
    case Result::NoColorKey: return "no colour key";
    case Result::DcAlreadyCreated: return "device context already out";
    case Result::NotLocked: return "not locked";
    case Result::Unsupported: return "unsupported";
    }
    return "unknown";
}

// ---- clipper -----------------------------------------------------------------

Result Clipper::SetWindow(WindowTarget* window) {
    window_ = window;
    return Result::Ok;
}

Result Clipper::SetClipList(const std::vector<Rect>& rects) {
    list_.clear();
    for (const Rect& r : rects)
        if (!r.IsEmpty()) list_.push_back(r);
    hasList_ = true;
    return Result::Ok;
}

Result Clipper::ClearClipList() {
    list_.clear();
    hasList_ = false;
    return Result::Ok;
}

// ---- surface -----------------------------------------------------------------

Surface::~Surface() = default;

Result Surface::Blt(const Rect* destRect, Surface* source, const Rect* sourceRect, uint32_t flags, Color fill) {
    if (primary_) return BltToWindow(destRect, source, sourceRect);
    if (pixels_.IsNull()) return Result::Generic;
    const Rect bounds = pixels_.Bounds();
    const Rect dest = destRect ? *destRect : bounds;
    if (dest.IsEmpty()) return Result::InvalidRect;
    if (IsBusy()) return Result::SurfaceBusy;

    std::vector<Rect> visible;
    if (clipper_ && clipper_->HasClipList()) {
        for (const Rect& r : clipper_->ClipList()) {
            const Rect v = r.Intersect(dest).Intersect(bounds);
            if (!v.IsEmpty()) visible.push_back(v);
        }
    } else {
        if (dest.Intersect(bounds) != dest) return Result::InvalidRect;
        visible.push_back(dest);
    }

    if (flags & kBltColorFill) {
        const uint32_t value = 0xFF000000u | (fill & gdi::kPixelMask);
        for (const Rect& v : visible)
            for (int y = v.top; y < v.bottom; ++y) std::fill(pixels_.Row(y) + v.left, pixels_.Row(y) + v.right, value);
        return Result::Ok;
    }

    if (!source || source->primary_ || source->pixels_.IsNull()) return Result::InvalidParams;
    if (source != this && source->IsBusy()) return Result::SurfaceBusy;
    const Rect src = sourceRect ? *sourceRect : source->pixels_.Bounds();
    if (src.IsEmpty() || src.Intersect(source->pixels_.Bounds()) != src) return Result::InvalidRect;
    const bool keyed = flags & kBltKeySrc;
    if (keyed && !source->hasKey_) return Result::NoColorKey;
    const uint32_t key = source->key_;

    // A blit inside one surface reads a copy of its source rectangle.
    gdi::Bitmap copy;
    const gdi::Bitmap* from = &source->pixels_;
    int ox = src.left, oy = src.top;
    if (source == this) {
        copy.Create(src.Width(), src.Height(), gdi::BitmapFormat::Color);
        for (int y = 0; y < src.Height(); ++y)
            std::memcpy(copy.Row(y), pixels_.Row(src.top + y) + src.left, sizeof(uint32_t) * src.Width());
        from = &copy;
        ox = oy = 0;
    }

    const int dw = dest.Width(), dh = dest.Height(), sw = src.Width(), sh = src.Height();
    const bool scaled = dw != sw || dh != sh;
    for (const Rect& v : visible) {
        for (int y = v.top; y < v.bottom; ++y) {
            const int sy = oy + (scaled ? static_cast<int>(int64_t(y - dest.top) * sh / dh) : y - dest.top);
            const uint32_t* in = from->Row(sy);
            uint32_t* out = pixels_.Row(y);
            if (!scaled) {
                const uint32_t* from = in + ox + (v.left - dest.left);
                uint32_t* to = out + v.left;
                const int n = v.Width();
                if (!keyed) {
                    std::memcpy(to, from, sizeof(uint32_t) * n);
                } else {
                    for (int i = 0; i < n; ++i) {
                        const uint32_t p = from[i];
                        to[i] = (p & gdi::kPixelMask) == key ? to[i] : p;
                    }
                }
                continue;
            }
            for (int x = v.left; x < v.right; ++x) {
                const int sx = ox + (scaled ? static_cast<int>(int64_t(x - dest.left) * sw / dw) : x - dest.left);
                const uint32_t p = in[sx];
                if (keyed && (p & gdi::kPixelMask) == key) continue;
                out[x] = p;
            }
        }
    }
    return Result::Ok;
}

Result Surface::BltToWindow(const Rect* destRect, Surface* source, const Rect* sourceRect) {
    WindowTarget* window = clipper_ ? clipper_->Window() : nullptr;
    if (!source || source->primary_ || source->pixels_.IsNull()) return Result::InvalidParams;
    if (source->IsBusy()) return Result::SurfaceBusy;
    const Rect src = sourceRect ? *sourceRect : source->pixels_.Bounds();
    if (src.IsEmpty() || src.Intersect(source->pixels_.Bounds()) != src) return Result::InvalidRect;
    // Without a window to show it in, the copy reaches no visible pixel.
    if (!window) return Result::Ok;
    const Point origin = window->ClientOriginOnScreen();
    const Rect dest = destRect ? *destRect : Rect::FromSize(origin.x, origin.y, src.Width(), src.Height());
    if (dest.Width() != src.Width() || dest.Height() != src.Height()) return Result::Unsupported;
    const Rect client = dest.Offset(-origin.x, -origin.y);
    const Rect visible = client.Intersect(window->ClientArea());
    if (visible.IsEmpty()) return Result::Ok;
    window->ShowOnWindow(*source, visible.Offset(src.left - client.left, src.top - client.top), visible);
    return Result::Ok;
}

Result Surface::Lock(LockedRect* out, uint32_t) {
    if (primary_ || !out) return primary_ ? Result::Unsupported : Result::InvalidParams;
    if (IsBusy()) return Result::SurfaceBusy;
    if (stillDrawing_ > 0) {
        --stillDrawing_;
        return Result::WasStillDrawing;
    }
    locked_ = true;
    out->bits = pixels_.Row(0);
    out->pitch = static_cast<int>(pixels_.Image().bytesPerLine());
    out->width = Width();
    out->height = Height();
    return Result::Ok;
}

Result Surface::Unlock() {
    if (!locked_) return Result::NotLocked;
    // Callers may have written bare 0x00RRGGBB values.
    for (int y = 0; y < Height(); ++y) {
        uint32_t* row = pixels_.Row(y);
        for (int x = 0; x < Width(); ++x) row[x] |= 0xFF000000u;
    }
    locked_ = false;
    return Result::Ok;
}

Result Surface::GetDC(gdi::DcHandle** out) {
    if (!out) return Result::InvalidParams;
    *out = nullptr;
    if (primary_) return Result::Unsupported;
    if (dc_) return Result::DcAlreadyCreated;
    if (locked_) return Result::SurfaceBusy;
    dc_ = gdi::DcHandle::CreateFixed(&pixels_);
    *out = dc_.get();
    return Result::Ok;
}

Result Surface::ReleaseDC(gdi::DcHandle* handle) {
    if (!dc_ || handle != dc_.get()) return Result::InvalidParams;
    dc_.reset();
    return Result::Ok;
}

Result Surface::SetColorKey(uint32_t flags, const ColorKey* key) {
    if (!(flags & kColorKeySrcBlt)) return Result::Unsupported;
    if (!key) {
        hasKey_ = false;
        return Result::Ok;
    }
    if ((key->low & gdi::kPixelMask) != (key->high & gdi::kPixelMask)) return Result::Unsupported;
    key_ = key->low & gdi::kPixelMask;
    hasKey_ = true;
    return Result::Ok;
}

Result Surface::GetColorKey(uint32_t flags, ColorKey* out) const {
    if (!(flags & kColorKeySrcBlt) || !out) return Result::InvalidParams;
    if (!hasKey_) return Result::NoColorKey;
    *out = {key_, key_};
    return Result::Ok;
}

Result Surface::SetClipper(std::shared_ptr<Clipper> clipper) {
    clipper_ = std::move(clipper);
    return Result::Ok;
}

// ---- DirectDraw object ---------------------------------------------------------

Result DirectDraw::Create(std::unique_ptr<DirectDraw>* out) {
    if (!out) return Result::InvalidParams;
    out->reset(new DirectDraw());
    return Result::Ok;
}

Result DirectDraw::SetCooperativeLevel(WindowTarget* window, uint32_t level) {
    if (!window || level != kCooperativeNormal) return Result::InvalidParams;
    window_ = window;
    return Result::Ok;
}

Result DirectDraw::CreateSurface(const SurfaceDesc& desc, std::unique_ptr<Surface>* out) {
    if (!out) return Result::InvalidParams;
    out->reset();
    if (!(desc.flags & kDescCaps)) return Result::InvalidParams;
    std::unique_ptr<Surface> s(new Surface());
    if (desc.caps & kCapsPrimarySurface) {
        s->primary_ = true;
        *out = std::move(s);
        return Result::Ok;
    }
    if (!(desc.flags & kDescWidth) || !(desc.flags & kDescHeight) || desc.width <= 0 || desc.height <= 0 ||
        desc.width > kMaxSurfaceSide || desc.height > kMaxSurfaceSide)
        return Result::InvalidParams;
    if (!s->pixels_.Create(desc.width, desc.height, gdi::BitmapFormat::Color)) return Result::OutOfMemory;
    *out = std::move(s);
    return Result::Ok;
}

Result DirectDraw::CreateClipper(std::shared_ptr<Clipper>* out) {
    if (!out) return Result::InvalidParams;
    *out = std::make_shared<Clipper>();
    return Result::Ok;
}

}  // namespace platform::ddraw
