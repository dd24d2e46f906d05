#pragma once
// A drawing surface over a GDI device context that it does not own, with a
// brush, a font, picture drawing, text and rectangle copies.
#include <string>
#include <vector>

#include "platform/ui/Font.h"

class TPNGObject;

enum class TBrushStyle : std::uint8_t { bsSolid, bsClear };

struct TBrush {
    TBrushStyle Style = TBrushStyle::bsSolid;
    TColor Color = clWhite;
};

class TCanvas : public TObject {
public:
    TCanvas() = default;
    explicit TCanvas(HDC dc) : handle_(dc) {}

    // The device context drawn on; null while the canvas has none.
    HDC Handle() const { return handle_; }
    void SetHandle(HDC dc) { handle_ = dc; }

    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }

    // Draws `picture` at its own size with its top-left corner at (x, y),
    // blended by its alpha channel. An empty picture draws nothing.
    void Draw(int x, int y, const TPNGObject& picture);

    // Extent of `text` (code page 936) in the canvas font.
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    // Writes `text` in the font's colour; on a clear brush only the glyphs.
    void TextOut(int x, int y, const std::string& text);

    // Fills `rect` with the brush colour (nothing on a clear brush).
    void FillRect(const RECT& rect);

    // Copies the colour pixels of `sourceRect` of `source` into `destRect`
    // of this canvas, stretched when the sizes differ. Parts of the source
    // rectangle outside the source surface leave the destination unchanged.
    virtual void CopyRect(const RECT& destRect, TCanvas& source, const RECT& sourceRect);

    // Colour pixels of `rect` as 0x00RRGGBB, row by row; a pixel outside the
    // surface is kNoPixel.
    static constexpr std::uint32_t kNoPixel = 0xFF000000;
    virtual std::vector<std::uint32_t> ReadColour(const RECT& rect);

private:
    SIZE TextExtent(const std::string& text);

    HDC handle_ = nullptr;
    TBrush brush_;
    TFont font_;
};

// A one-pixel-per-step raised or sunken frame: the top row (without its last
// pixel) and the left column (without its last pixel) in `topColor`, the right
// column and the bottom row in `bottomColor`; `rect` shrinks by one per step.
void Frame3D(TCanvas& canvas, RECT& rect, TColor topColor, TColor bottomColor, int width);
