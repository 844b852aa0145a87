/*
 * Stores drawing requests as self-contained records and issues them again later; recording draws
 * nothing itself. The methods that record a draw read the colour and blend mode in force at that
 * moment, so call them while the state meant for that draw is still set. Records go onto one list,
 * which Replay walks from front to back, restoring the state of each draw before making it.
 * Rectangles and vertices are copied, but textures are kept as bare pointers and must still exist
 * at replay.
 */
#include "engine/render/detail/SdlCallRecording.h"

namespace engine::detail {

SdlCallRecording::Call SdlCallRecording::DrawState(SDL_Renderer* renderer, Kind kind) const {
    Call call;
    call.kind = kind;
    SDL_GetRenderDrawColor(renderer, &call.colour.r, &call.colour.g, &call.colour.b, &call.colour.a);
    SDL_GetRenderDrawBlendMode(renderer, &call.blend);
    return call;
}

SdlCallRecording::Call SdlCallRecording::TextureState(SDL_Texture* texture, Kind kind) {
    Call call;
    call.kind = kind;
    call.texture = texture;
    SDL_GetTextureColorMod(texture, &call.colour.r, &call.colour.g, &call.colour.b);
    SDL_GetTextureAlphaMod(texture, &call.colour.a);
    SDL_GetTextureBlendMode(texture, &call.blend);
    return call;
}

void SdlCallRecording::Clear(SDL_Renderer* renderer) { m_calls.push_back(DrawState(renderer, Kind::Clear)); }

void SdlCallRecording::FillRect(SDL_Renderer* renderer, const SDL_FRect* rect) {
    // SDL reads a null rectangle as the whole target. That case gets its own kind, because the
    // target stored by value could not tell it from an empty rectangle.
    Call call = DrawState(renderer, rect != nullptr ? Kind::FillRect : Kind::FillScreen);
    if (rect != nullptr) call.target = *rect;
    m_calls.push_back(std::move(call));
}

void SdlCallRecording::Geometry(SDL_Renderer* renderer, const std::vector<SDL_Vertex>& vertices) {
    Call call = DrawState(renderer, Kind::Geometry);
    call.vertices = vertices;
    m_calls.push_back(std::move(call));
}

void SdlCallRecording::Copy(SDL_Renderer*, SDL_Texture* texture, const SDL_FRect& target) {
    Call call = TextureState(texture, Kind::Copy);
    call.target = target;
    m_calls.push_back(std::move(call));
}

void SdlCallRecording::CopyTurned(SDL_Renderer*, SDL_Texture* texture, const SDL_FRect& target,
                                  double angle) {
    Call call = TextureState(texture, Kind::CopyTurned);
    call.target = target;
    call.angle = angle;
    m_calls.push_back(std::move(call));
}

void SdlCallRecording::Clip(SDL_Renderer*, const SDL_Rect* clip) {
    Call call;
    // A null clip turns clipping off, so it is kept as a separate kind and the clip field stays
    // zeroed.
    call.kind = clip != nullptr ? Kind::Clip : Kind::NoClip;
    if (clip != nullptr) call.clip = *clip;
    m_calls.push_back(std::move(call));
}

void SdlCallRecording::Replay(SDL_Renderer* renderer) const {
    for (const Call& call : m_calls) {
        switch (call.kind) {
            case Kind::Clear:
            case Kind::FillRect:
            case Kind::FillScreen:
            case Kind::Geometry:
                // These four kinds all draw with the renderer's own colour and blend mode, so both
                // are restored once here before the kind picks the call.
                SDL_SetRenderDrawBlendMode(renderer, call.blend);
                SDL_SetRenderDrawColor(renderer, call.colour.r, call.colour.g, call.colour.b, call.colour.a);
                if (call.kind == Kind::Clear) SDL_RenderClear(renderer);
                if (call.kind == Kind::FillRect) SDL_RenderFillRectF(renderer, &call.target);
                if (call.kind == Kind::FillScreen) SDL_RenderFillRect(renderer, nullptr);
                if (call.kind == Kind::Geometry) {
                    // With no texture and no indices, SDL takes the vertices three at a time as
                    // coloured triangles: 6 vertices make 2 triangles.
                    SDL_RenderGeometry(renderer, nullptr, call.vertices.data(),
                                       static_cast<int>(call.vertices.size()), nullptr, 0);
                }
                break;
            case Kind::Copy:
            case Kind::CopyTurned:
                // The mods belong to the texture, and two records may share one texture with
                // different tints, so they are set before each copy.
                SDL_SetTextureColorMod(call.texture, call.colour.r, call.colour.g, call.colour.b);
                SDL_SetTextureAlphaMod(call.texture, call.colour.a);
                SDL_SetTextureBlendMode(call.texture, call.blend);
                if (call.kind == Kind::Copy) {
                    SDL_RenderCopyF(renderer, call.texture, nullptr, &call.target);
                } else {
                    // The null centre turns the copy about the middle of its target; the angle is
                    // in degrees, clockwise.
                    SDL_RenderCopyExF(renderer, call.texture, nullptr, &call.target, call.angle, nullptr,
                                      SDL_FLIP_NONE);
                }
                break;
            case Kind::Clip:
                // The clip stays on the renderer for the records that follow, until another Clip
                // or NoClip record replaces it.
                SDL_RenderSetClipRect(renderer, &call.clip);
                break;
            case Kind::NoClip:
                SDL_RenderSetClipRect(renderer, nullptr);
                break;
        }
    }
}

}  // namespace engine::detail
