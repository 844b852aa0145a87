/*
 * Holds a shared drawing from the art library and draws it centred on its rectangle at the
 * rectangle's size.
 */
#include "engine/ui/ArtImage.h"

#include "engine/render/ArtLibrary.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ArtImage::ArtImage(std::string_view art, bool raycastTarget) : Graphic(raycastTarget) { SetArt(art); }

void ArtImage::SetArt(std::string_view art) {
    // Loaded before the name is stored, so a lookup that throws leaves the previous drawing and
    // name in place.
    m_art = ArtLibrary::Get(art);
    m_name = art;
}

void ArtImage::Draw(RenderDevice& device, const ScreenRect& rect) {
    ArtPlacement placement;
    placement.centre = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    placement.width = rect.width;
    placement.height = rect.height;
    placement.tint = ToRgba8(GetColor());
    device.DrawArt(*m_art, placement);
}

}  // namespace engine
