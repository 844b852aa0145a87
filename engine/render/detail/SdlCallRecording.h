#pragma once
// The SDL calls of drawn frames, kept to be made again bare: a benchmark's floor is the same frame
// drawn by SDL alone, with the same textures, places, sizes, turns, colours, blend modes, clips and
// order, and none of the work that chose them.
#include <SDL.h>

#include <vector>

namespace engine::detail {

class SdlCallRecording {
public:
    void Clear(SDL_Renderer* renderer);
    void FillRect(SDL_Renderer* renderer, const SDL_FRect* rect);
    void Geometry(SDL_Renderer* renderer, const std::vector<SDL_Vertex>& vertices);
    void Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& target);
    void CopyTurned(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& target, double angle);
    void Clip(SDL_Renderer* renderer, const SDL_Rect* clip);

    std::size_t Size() const { return m_calls.size(); }
    void Reset() { m_calls.clear(); }
    // Makes every kept call again, in order, setting the state each one was made with.
    void Replay(SDL_Renderer* renderer) const;

private:
    enum class Kind { Clear, FillRect, FillScreen, Geometry, Copy, CopyTurned, Clip, NoClip };
    struct Call {
        Kind kind = Kind::Clear;
        SDL_Texture* texture = nullptr;
        SDL_FRect target{};
        double angle = 0.0;
        SDL_Color colour{};  // draw colour, or the texture's colour and alpha mods
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_Rect clip{};
        std::vector<SDL_Vertex> vertices;
    };
    Call DrawState(SDL_Renderer* renderer, Kind kind) const;
    static Call TextureState(SDL_Texture* texture, Kind kind);

    std::vector<Call> m_calls;
};

}  // namespace engine::detail
