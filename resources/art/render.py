#!/usr/bin/python3
"""Renders every picture of the setup wizard from the design table below.

Debian packages needed (nothing else):
    python3-pil      Pillow, the drawing library (run with /usr/bin/python3)
    python3-numpy    for packing the page pictures
    zopfli           zopflipng, recompresses every picture (optional)
    fonts-noto-cjk   Noto Sans CJK SC, for every Chinese caption
    fonts-play       Play, for the "VEvored" wordmark

    apt-get install -y python3-pil python3-numpy zopfli fonts-noto-cjk fonts-play
    /usr/bin/python3 resources/art/render.py            # writes next to this file
    /usr/bin/python3 resources/art/render.py --out DIR  # writes elsewhere
    /usr/bin/python3 resources/art/render.py --check    # only checks names and sizes

Writes the pictures, preview_<page>.png (for people, not embedded), setup.ico
and art.rc (the resource script that embeds the icon and the pictures).

Scales: every embedded picture is drawn at 100, 125, 150 and 200 %: name.png
at 100 %, name_<p>.png otherwise (bg_welcome_150.png, resource BG_WELCOME_150).
A dimension d of the design table is S(d) = floor(d * p / 100 + 0.5) pixels at
p %, what Windows' MulDiv(d, dpi, 96) gives; a check strip is four frames of
S(22) x S(20).  Each scale is drawn natively from the 100 % numbers (shapes,
line widths, blurs, font sizes, text positions), never resampled.  The previews
and setup.ico are 100 % only.

Coordinates: a page background is shown at (2, 0) of its page, so a control
placed at page position (x, y) lies over background pixel (x - 2, y).  The
LAYOUT table keeps the page positions; the drawing code converts them.  At p %
the program places the background at (S(2), S(0)) and a control at (S(x), S(y))
with size S(w) x S(h), and the fields and captions are drawn around exactly
those pixels.
"""

import argparse
import contextlib
import math
import os
import random
import struct
import sys
from io import BytesIO

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

# =============================================================================
# Design table: change colours, captions, fonts and sizes here.
# =============================================================================

PALETTE = {
    # header (dark game art)
    "night_top": (6, 14, 32),
    "night_mid": (11, 33, 70),
    "night_low": (8, 24, 52),
    "glow_blue": (42, 128, 230),
    "glow_cyan": (90, 200, 255),
    "title_text": (196, 212, 234),
    "subtitle_text": (150, 182, 222),
    # body (light panel: the controls write 0x555555 text on it)
    "body_top": (247, 249, 252),
    "body_bottom": (229, 235, 243),
    "body_text": (85, 85, 85),        # same grey as the form's font
    "heading_text": (34, 48, 72),
    "hint_text": (128, 138, 152),
    "field_fill": (255, 255, 255),
    "field_border": (196, 206, 220),
    "edit_border": (90, 145, 225),    # the edit's hot-track frame colour
    "window_edge": (14, 30, 58),
    # accent: the progress bar is solid RGB 26,161,81
    "accent": (26, 161, 81),
    "accent_light": (72, 214, 128),
    "accent_dark": (13, 112, 56),
    # secondary buttons
    "slate_light": (104, 122, 150),
    "slate_dark": (56, 70, 96),
    "small_top": (255, 255, 255),
    "small_bottom": (234, 239, 245),
    "small_border": (182, 193, 208),
    "small_text": (62, 74, 94),
    # disabled
    "disabled_top": (206, 211, 218),
    "disabled_bottom": (184, 190, 199),
    "disabled_text": (140, 147, 158),
    # close button
    "close_glyph": (210, 222, 240),
    "close_over": (226, 52, 62),
    "close_down": (168, 30, 40),
}

FONT_FILES = {
    # key: (path, face index in a collection)
    "cjk_bold": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2),      # SC
    "cjk_regular": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2),
    "wordmark": ("/usr/share/fonts/truetype/play/Play-Bold.ttf", 0),
    "latin": ("/usr/share/fonts/truetype/play/Play-Regular.ttf", 0),
}

PRODUCT = "VEvored"
WINDOW_TITLE = "VEvored  安装向导"
UNINSTALL_WINDOW_TITLE = "VEvored  卸载向导"

CAPTIONS = {
    "install": "立即安装",
    "cancel": "取消安装",
    "start": "立即体验",
    "custom": "自定义安装",
    "browse": "更改路径",
    "folder": "安装目录：",
    "extras": "附加选项：",
    "welcome_sub": "新 一 代 竞 技 游 戏 客 户 端",
    "welcome_hint": "默认安装到上方目录；点击“自定义安装”可更改目录与附加选项",
    "options_sub": "自 定 义 安 装",
    "progress_sub": "正 在 安 装",
    "progress_caption": "正在安装，请稍候……",
    "progress_hint": "安装过程中请勿关闭本窗口，完成后将自动进入下一步",
    "finish_sub": "准 备 就 绪",
    "finish_caption": "安装完成",
    "finish_hint": f"{PRODUCT} 已成功安装到您的电脑，点击下方按钮开始游戏",
    # the uninstaller's pages
    "uninstall": "立即卸载",
    "done": "完成",
    "uninstall_sub": "卸 载 向 导",
    "uninstall_progress_caption": "正在卸载，请稍候……",
    "uninstall_progress_hint": "卸载过程中请勿关闭本窗口，完成后将自动进入下一步",
}

SIZES = {
    "background": (591, 391),
    "main_button": (251, 69),
    "small_button": (101, 29),
    "close_button": (37, 17),      # drawn inside the 40 x 19 close control
    "check_strip": (88, 20),       # four 22 x 20 frames
    "check_frame": (22, 20),
    "icon": (16, 32, 48, 256),
}

BG_OFFSET = (2, 0)        # where the background sits on its page
HEADER_HEIGHT = 150       # dark art band; the light body starts below it
TITLE_BAR_HEIGHT = 26
CORNER_CLEARANCE = 12     # keep art this far from the rounded corners

# Control rectangles in page coordinates: (left, top, width, height).
LAYOUT = {
    "main_button": (171, 298, 251, 69),
    "close_button": (556, 0, 40, 19),
    "welcome_label": (133, 167, 236, 25),
    "custom_button": (428, 164, 101, 29),
    "path_edit": (128, 163, 325, 25),
    "browse_button": (462, 162, 101, 29),
    "check_boxes": [(125, 201, 208, 24), (125, 225, 200, 24), (125, 248, 208, 24)],
    "progress_bar": (31, 194, 518, 20),
}

# Button looks: gradient top, bottom, caption colour, shadow strength.
MAIN_BUTTON_STYLES = {
    "green": {
        "normal": ((70, 206, 122), (22, 150, 74), (255, 255, 255), 1.0),
        "over": ((98, 226, 148), (34, 172, 90), (255, 255, 255), 1.25),
        "down": ((20, 140, 68), (14, 112, 55), (226, 244, 232), 0.55),
        "disabled": (PALETTE["disabled_top"], PALETTE["disabled_bottom"],
                     PALETTE["disabled_text"], 0.5),
    },
    "slate": {
        "normal": (PALETTE["slate_light"], PALETTE["slate_dark"], (255, 255, 255), 1.0),
        "over": ((124, 142, 172), (70, 86, 116), (255, 255, 255), 1.25),
        "down": ((58, 72, 98), (44, 56, 78), (220, 228, 240), 0.55),
    },
}

# Small buttons: gradient top, bottom, border, caption colour.
SMALL_BUTTON_LOOKS = {
    "normal": (PALETTE["small_top"], PALETTE["small_bottom"], PALETTE["small_border"],
               PALETTE["small_text"]),
    "over": ((244, 252, 247), (222, 244, 230), PALETTE["accent"], PALETTE["accent_dark"]),
    "down": ((210, 236, 220), (226, 244, 232), PALETTE["accent_dark"], PALETTE["accent_dark"]),
    "disabled": ((240, 242, 245), (232, 235, 239), (210, 215, 222), (168, 174, 184)),
}

# Check-box frames: box gradient top, bottom, border, tick colour (None: no tick).
CHECK_LOOKS = {
    True: {
        "normal": (PALETTE["accent_light"], PALETTE["accent"], PALETTE["accent_dark"], (255, 255, 255)),
        "over": ((104, 230, 156), (40, 182, 98), PALETTE["accent"], (255, 255, 255)),
        "down": (PALETTE["accent"], PALETTE["accent_dark"], (8, 86, 42), (226, 244, 232)),
        "disabled": ((214, 218, 224), (196, 202, 210), (176, 183, 193), (246, 247, 249)),
    },
    False: {
        "normal": ((255, 255, 255), (238, 242, 247), (160, 172, 190), None),
        "over": ((250, 255, 252), (228, 246, 235), PALETTE["accent"], None),
        "down": ((214, 238, 223), (230, 246, 236), PALETTE["accent_dark"], None),
        "disabled": ((242, 243, 245), (234, 236, 239), (206, 211, 218), None),
    },
}

# Picture sets: output name -> (style, caption key, states, icon)
MAIN_BUTTONS = {
    "btn_install": ("green", "install", ("normal", "over", "down", "disabled"), None),
    "btn_cancel": ("slate", "cancel", ("normal", "over", "down"), None),
    "btn_start": ("green", "start", ("normal", "over", "down", "disabled"), "play"),
    "btn_uninstall": ("slate", "uninstall", ("normal", "over", "down"), None),
    "btn_done": ("green", "done", ("normal", "over", "down"), None),
}
SMALL_BUTTONS = {
    "btn_custom": ("custom", ("normal", "over", "down", "disabled")),
    "btn_browse": ("browse", ("normal", "over", "down", "disabled")),
}

WORDMARK_SLANT = 0.14     # forward lean of the wordmark (0 = upright)
RANDOM_SEED = 20240611    # particles: same seed, same picture

# =============================================================================
# Scale: the design table is in 100 % pixels; every helper below takes design
# units and draws at the current scale, so each scale is drawn natively.
# =============================================================================

SCALES = (100, 125, 150, 200)   # percent; 100 % keeps the plain file names

_percent = 100


def set_scale(percent):
    global _percent
    _percent = percent


@contextlib.contextmanager
def pixel_units():
    """Inside, design units are pixels: for pictures whose size is given in
    pixels and whose drawing is relative to that size (the logo badge)."""
    saved = _percent
    set_scale(100)
    try:
        yield
    finally:
        set_scale(saved)


def S(d):
    """d design pixels as whole pixels at the current scale: floor(d * p / 100 + 0.5),
    which is what Windows' MulDiv(d, dpi, 96) gives.  Sizes and positions."""
    if _percent == 100:
        return d
    if isinstance(d, int):
        return (d * _percent + 50) // 100
    return math.floor(d * _percent / 100 + 0.5 + 1e-7)   # 1e-7: values from D() round trip


def z(x):
    """x design pixels at the current scale, unrounded (anti-aliased shapes, text)."""
    return x if _percent == 100 else x * _percent / 100


def D(px):
    """Pixels at the current scale back in design units, so that S(D(px)) == px."""
    return px if _percent == 100 else px * 100 / _percent


def lw(d):
    """A line width of d design pixels: at least one pixel."""
    return max(1, S(d))


def canvas_size(size):
    w, h = size
    return (S(w), S(h))


def design_size(img):
    """The picture's pixel size in design units (centre and right edge)."""
    return D(img.width), D(img.height)


def px_box(box, inset=0):
    """Whole-pixel box of a design box (x0, y0, x1, y1), shrunk by inset design
    pixels on every side (at least one pixel per design pixel of inset)."""
    x0, y0, x1, y1 = (S(v) for v in box)
    i = lw(inset) if inset else 0
    return (x0 + i, y0 + i, x1 - i, y1 - i)


def blur(mask, radius):
    return mask.filter(ImageFilter.GaussianBlur(z(radius)))


def hline(draw, x0, x1, y, fill):
    """A line one design pixel thick from pixel x0 to x1, its top row at pixel y."""
    if lw(1) == 1:
        draw.line([(x0, y), (x1, y)], fill=fill)
    else:
        draw.rectangle([x0, y, x1, y + lw(1) - 1], fill=fill)


# =============================================================================
# Drawing helpers
# =============================================================================

SS = 4  # supersampling factor for anti-aliased shapes

_font_cache = {}


def font(key, size):
    """The font at a design size, scaled (FreeType takes whole pixel sizes)."""
    path, index = FONT_FILES[key]
    size = S(size)
    if (key, size) not in _font_cache:
        if not os.path.exists(path):
            sys.exit(f"missing font {path}: apt-get install -y fonts-noto-cjk fonts-play")
        _font_cache[(key, size)] = ImageFont.truetype(path, size, index=index)
    return _font_cache[(key, size)]


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(int(round(lerp(a, b, t))) for a, b in zip(c1, c2))


def with_alpha(rgb, alpha):
    return tuple(rgb[:3]) + (int(alpha),)


def vgradient(size, stops):
    """Vertical gradient of a pixel size; stops = [(position 0..1, rgb or rgba), ...]."""
    w, h = size
    img = Image.new("RGBA", size)
    draw = ImageDraw.Draw(img)
    stops = [(p, c if len(c) == 4 else tuple(c) + (255,)) for p, c in stops]
    for y in range(h):
        t = y / max(1, h - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                u = 0 if p1 == p0 else (t - p0) / (p1 - p0)
                draw.line([(0, y), (w, y)], fill=mix(c0, c1, u))
                break
    return img


def hgradient_alpha(width, height, stops):
    """Horizontal alpha ramp (L image of a pixel size); stops = [(pos, alpha), ...]."""
    img = Image.new("L", (width, height))
    draw = ImageDraw.Draw(img)
    for x in range(width):
        t = x / max(1, width - 1)
        for (p0, a0), (p1, a1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                u = 0 if p1 == p0 else (t - p0) / (p1 - p0)
                draw.line([(x, 0), (x, height)], fill=int(lerp(a0, a1, u)))
                break
    return img


def aa_mask(size, paint):
    """Anti-aliased L mask of a pixel size: paint(draw, s) draws design units
    times s, which holds the supersampling and the scale."""
    w, h = size
    big = Image.new("L", (w * SS, h * SS), 0)
    paint(ImageDraw.Draw(big), SS if _percent == 100 else SS * _percent / 100)
    return big.resize(size, Image.LANCZOS)


def rrect_mask(size, box, radius, inset=0):
    """Rounded rectangle on whole-pixel edges (see px_box), so borders stay crisp."""
    x0, y0, x1, y1 = px_box(box, inset)
    r = z(radius)
    return aa_mask(size, lambda d, s: d.rounded_rectangle(
        [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], radius=r * SS, fill=255))


def ellipse_mask(size, box):
    x0, y0, x1, y1 = box
    return aa_mask(size, lambda d, s: d.ellipse([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], fill=255))


def scale_mask(mask, factor):
    return mask.point(lambda v: int(min(255, v * factor)))


def paint(dst, fill, mask, opacity=1.0):
    """Composite a colour or RGBA image onto dst through an L mask."""
    if isinstance(fill, tuple):
        layer = Image.new("RGBA", dst.size, with_alpha(fill, 255))
    else:
        layer = fill
    if opacity != 1.0:
        mask = scale_mask(mask, opacity)
    alpha = ImageChops.multiply(layer.getchannel("A"), mask)
    layer = layer.copy()
    layer.putalpha(alpha)
    dst.alpha_composite(layer)


def glow(dst, mask, color, radius, strength=1.0):
    paint(dst, color, blur(mask, radius), strength)


def text_mask(size, xy, text, fnt, anchor="la", spacing=0):
    """L mask of a text at design position xy; spacing adds design pixels
    between characters."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    x, y = z(xy[0]), z(xy[1])
    if spacing == 0:
        draw.text((x, y), text, font=fnt, fill=255, anchor=anchor)
        return mask
    gap = z(spacing)
    width = sum(fnt.getlength(ch) for ch in text) + gap * (len(text) - 1)
    if anchor[0] == "m":
        x -= width / 2
    elif anchor[0] == "r":
        x -= width
    for ch in text:
        draw.text((x, y), ch, font=fnt, fill=255, anchor="l" + anchor[1])
        x += fnt.getlength(ch) + gap
    return mask


def text_width(text, fnt, spacing=0):
    """Width in design units of a text in a (scaled) font."""
    return D(sum(fnt.getlength(ch) for ch in text) + z(spacing) * (len(text) - 1))


def draw_text(dst, xy, text, fnt, color, anchor="la", spacing=0, shadow=None):
    mask = text_mask(dst.size, xy, text, fnt, anchor, spacing)
    if shadow:
        dx, dy, scolor, salpha = shadow
        paint(dst, scolor, ImageChops.offset(mask, S(dx), S(dy)), salpha)
    paint(dst, color, mask)


def page_to_bg(rect):
    """A control's page rectangle in background design units.  The program
    places the background at (S(2), S(0)) and a control at (S(x), S(y)) with
    size S(w) x S(h); the result maps back onto exactly those pixels."""
    x, y, w, h = rect
    if _percent == 100:
        return (x - BG_OFFSET[0], y - BG_OFFSET[1], w, h)
    return (D(S(x) - S(BG_OFFSET[0])), D(S(y) - S(BG_OFFSET[1])), D(S(w)), D(S(h)))


def save_png(img, path):
    img.save(path, "PNG", optimize=True)

# =============================================================================
# Logo glyph (title bar, icon, finish page)
# =============================================================================

def logo_mark(size, simple=False):
    """A chevron "V" in a rounded tile of size pixels: the product's badge."""
    with pixel_units():
        return _logo_mark(size, simple)


def _logo_mark(size, simple):
    s = size
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    radius = max(2, s * 0.22)
    tile = rrect_mask((s, s), (0, 0, s, s), radius)
    bg = vgradient((s, s), [(0, (22, 58, 118)), (1, (6, 16, 38))])
    paint(img, bg, tile)
    if not simple:
        # inner top highlight
        sheen = vgradient((s, s), [(0, (120, 180, 255, 70)), (0.55, (120, 180, 255, 0)),
                                   (1, (120, 180, 255, 0))])
        paint(img, sheen, tile)
        t = max(1, s / 90)
        ring = ImageChops.subtract(tile, rrect_mask((s, s), (t, t, s - t, s - t), radius - t))
        paint(img, (110, 170, 240), ring, 0.55)
    # chevron V made of two strokes
    pts_l = [(0.20, 0.24), (0.36, 0.24), (0.52, 0.66), (0.44, 0.80)]
    pts_r = [(0.64, 0.24), (0.80, 0.24), (0.58, 0.80), (0.50, 0.80), (0.56, 0.64)]
    left = aa_mask((s, s), lambda d, k: d.polygon([(x * s * k, y * s * k) for x, y in pts_l], fill=255))
    right = aa_mask((s, s), lambda d, k: d.polygon([(x * s * k, y * s * k) for x, y in pts_r], fill=255))
    if not simple:
        glow(img, ImageChops.lighter(left, right), PALETTE["glow_cyan"], max(1, s / 14), 0.9)
    grad_l = vgradient((s, s), [(0, (235, 246, 255)), (1, (120, 196, 255))])
    grad_r = vgradient((s, s), [(0, PALETTE["accent_light"]), (1, PALETTE["accent"])])
    paint(img, grad_l, left)
    paint(img, grad_r, right)
    # keep the tile's outline
    img.putalpha(ImageChops.multiply(img.getchannel("A"), tile))
    return img


# =============================================================================
# Backgrounds
# =============================================================================

def header_art(subtitle, title=WINDOW_TITLE):
    pw, ph = canvas_size(SIZES["background"])
    img = vgradient((pw, ph), [(0, PALETTE["night_top"]), (0.55, PALETTE["night_mid"]),
                               (1, PALETTE["night_low"])])
    w, h = design_size(img)
    hh = HEADER_HEIGHT

    # wide radial glow behind the wordmark
    glow_mask = blur(ellipse_mask((pw, ph), (60, -10, 530, 190)), 40)
    paint(img, PALETTE["glow_blue"], glow_mask, 0.55)

    # faint hex grid, fading toward the centre
    grid = Image.new("L", (pw, ph), 0)
    gd = ImageDraw.Draw(grid)
    r = 16
    dx, dy = r * math.sqrt(3), r * 1.5
    for row in range(-1, int(hh / dy) + 2):
        for col in range(-1, int(w / dx) + 2):
            cx = col * dx + (dx / 2 if row % 2 else 0)
            cy = row * dy
            pts = [(z(cx + r * math.cos(math.radians(60 * k + 30))),
                    z(cy + r * math.sin(math.radians(60 * k + 30)))) for k in range(6)]
            gd.polygon(pts, outline=255, width=lw(1))
    fade = hgradient_alpha(pw, ph, [(0, 70), (0.3, 14), (0.5, 0), (0.7, 14), (1, 70)])
    grid = ImageChops.multiply(grid, fade)
    paint(img, (120, 170, 240), grid, 0.55)

    # light beams from the top centre
    beams = Image.new("L", (pw, ph), 0)
    bd = ImageDraw.Draw(beams)
    for x0, x1, spread in ((180, 210, 60), (300, 320, 40), (380, 400, 70)):
        bd.polygon([(z(x0), 0), (z(x1), 0), (z(x1 + spread), z(hh)), (z(x0 + spread - 30), z(hh))],
                   fill=60)
    beams = blur(beams, 10)
    paint(img, (150, 200, 255), beams, 0.5)

    # planet horizon: a huge dark disc with a cyan rim under the wordmark
    cx, cy, rad = w / 2, hh + 560, 600
    disc = ellipse_mask((pw, ph), (cx - rad, cy - rad, cx + rad, cy + rad))
    rim = ImageChops.subtract(disc, ImageChops.offset(disc, 0, S(3)))
    paint(img, (5, 14, 34), disc, 0.85)
    atmosphere = ImageChops.multiply(disc, blur(rim, 14).point(lambda v: min(255, v * 6)))
    paint(img, PALETTE["glow_blue"], atmosphere, 0.45)
    glow(img, rim, PALETTE["glow_cyan"], 6, 0.9)
    rim_fade = hgradient_alpha(pw, ph, [(0, 0), (0.25, 120), (0.5, 255), (0.75, 120), (1, 0)])
    paint(img, (190, 235, 255), ImageChops.multiply(rim, rim_fade), 1.0)

    # particles: drawn in design units from the same seed, so every scale
    # shows the same sky
    dw = SIZES["background"][0]
    rnd = random.Random(RANDOM_SEED)
    dots = Image.new("L", (pw, ph), 0)
    dd = ImageDraw.Draw(dots)
    for _ in range(70):
        x, y = rnd.uniform(14, dw - 50), rnd.uniform(TITLE_BAR_HEIGHT + 4, hh - 20)
        if 150 < x < 440 and 45 < y < 130:
            continue  # keep the wordmark clean
        rr = rnd.choice((0.6, 0.8, 1.0, 1.4))
        dd.ellipse([z(x - rr), z(y - rr), z(x + rr), z(y + rr)], fill=rnd.randint(90, 230))
    glow(img, dots, PALETTE["glow_cyan"], 2, 1.0)
    paint(img, (225, 242, 255), dots)

    # darker sides give the band depth
    vignette = hgradient_alpha(pw, ph, [(0, 255), (0.28, 0), (0.72, 0), (1, 255)])
    paint(img, (0, 3, 12), vignette, 0.45)

    # HUD lines flanking the wordmark, with a diamond at their inner ends
    hud = Image.new("L", (pw, ph), 0)
    hd = ImageDraw.Draw(hud)
    y = S(77)
    thick = lw(1)
    mid_y = y if thick == 1 else y + (thick - 1) / 2
    for x_out, x_in in ((36, 142), (w - 36, w - 142)):
        step = 1 if x_in > x_out else -1
        px_out, px_in = S(x_out), S(x_in)
        for x in range(px_out, px_in, step):
            t = abs(x - px_out) / abs(px_in - px_out)
            if thick == 1:
                hd.point((x, y), fill=int(255 * t))
            else:
                hd.line([(x, y), (x, y + thick - 1)], fill=int(255 * t))
        arm = z(3)
        hd.polygon([(px_in, mid_y - arm), (px_in + arm * step, mid_y), (px_in, mid_y + arm),
                    (px_in - arm * step, mid_y)], fill=255)
    glow(img, hud, PALETTE["glow_cyan"], 2, 0.8)
    paint(img, (170, 225, 255), hud, 0.85)

    # wordmark, slanted forward a little
    wm_font = font("wordmark", 58)
    wm_center = (w / 2, 76)
    wm = text_mask((pw, ph), wm_center, PRODUCT, wm_font, "mm", spacing=2)
    shear = WORDMARK_SLANT
    wm = wm.transform((pw, ph), Image.AFFINE, (1, shear, -shear * z(wm_center[1]), 0, 1, 0),
                      resample=Image.BICUBIC)
    glow(img, wm, PALETTE["glow_blue"], 14, 1.0)
    glow(img, wm, PALETTE["glow_cyan"], 4, 0.8)
    wm_fill = vgradient((pw, ph), [(0, (255, 255, 255)), (0.14, (255, 255, 255)),
                                   (0.24, (176, 222, 255)), (1, (176, 222, 255))])
    paint(img, wm_fill, wm)
    # green accent underline: rows 105 and 106
    line = Image.new("L", (pw, ph), 0)
    ImageDraw.Draw(line).rectangle([z(w / 2 - 90), S(105), z(w / 2 + 90), S(107) - 1], fill=255)
    line = ImageChops.multiply(line, hgradient_alpha(pw, ph, [(0, 0), (0.35, 0), (0.5, 255),
                                                              (0.65, 0), (1, 0)]))
    glow(img, line, PALETTE["accent_light"], 3, 1.0)
    paint(img, PALETTE["accent_light"], line)

    # page subtitle
    draw_text(img, (w / 2, 124), subtitle, font("cjk_regular", 13), PALETTE["subtitle_text"],
              anchor="mm")

    # title bar
    bar_h = S(TITLE_BAR_HEIGHT)
    bar = Image.new("L", (pw, ph), 0)
    ImageDraw.Draw(bar).rectangle([0, 0, pw, bar_h - 1], fill=255)
    paint(img, (0, 4, 14), bar, 0.45)
    edge = Image.new("L", (pw, ph), 0)
    hline(ImageDraw.Draw(edge), 0, pw, bar_h - lw(1), 255)
    paint(img, (120, 170, 240), edge, 0.14)
    img.alpha_composite(logo_mark(S(16)), (S(CORNER_CLEARANCE - 2), S(5)))
    draw_text(img, (CORNER_CLEARANCE + 20, 13), title, font("cjk_regular", 12),
              PALETTE["title_text"], anchor="lm")
    return img


def body_panel(img):
    pw, ph = img.size
    hh = S(HEADER_HEIGHT)
    body = vgradient((pw, ph - hh), [(0, PALETTE["body_top"]), (1, PALETTE["body_bottom"])])
    img.paste(body, (0, hh))
    # shade under the header and the green seam
    shade = vgradient((pw, S(10)), [(0, (12, 30, 60, 46)), (1, (12, 30, 60, 0))])
    img.alpha_composite(shade, (0, hh))
    seam = Image.new("L", (pw, ph), 0)
    ImageDraw.Draw(seam).rectangle([0, hh - S(2), pw, hh - 1], fill=255)
    seam = ImageChops.multiply(seam, hgradient_alpha(pw, ph, [(0, 40), (0.5, 255), (1, 40)]))
    glow(img, seam, PALETTE["accent_light"], 3, 0.8)
    paint(img, PALETTE["accent"], seam)


def window_edge(img):
    pw, ph = img.size
    edge = Image.new("L", (pw, ph), 0)
    ImageDraw.Draw(edge).rounded_rectangle([0, 0, pw - 1, ph - 1], radius=S(4), outline=255,
                                           width=lw(1))
    paint(img, PALETTE["window_edge"], edge, 0.75)


def field(img, box, border, fill=None, radius=3):
    """A framed input field; box = (x0, y0, x1, y1) in background design units."""
    outer = rrect_mask(img.size, box, radius)
    inner = rrect_mask(img.size, box, max(1, radius - 1), inset=1)
    # soft drop shadow
    paint(img, (20, 40, 80), blur(ImageChops.offset(outer, 0, S(1)), 2), 0.12)
    paint(img, border, outer)
    paint(img, fill or PALETTE["field_fill"], inner)
    # inner top shade: reads as a sunken field
    x0, y0, x1, y1 = px_box(box)
    top = Image.new("L", img.size, 0)
    hline(ImageDraw.Draw(top), x0 + S(2), x1 - S(3), y0 + lw(1), 255)
    paint(img, (0, 20, 60), top, 0.06)


def folder_icon(img, x, y, color):
    """Small folder glyph, 14 x 11, top-left at design position (x, y)."""
    m = aa_mask(img.size, lambda d, s: (
        d.rounded_rectangle([x * s, (y + 2) * s, (x + 14) * s, (y + 11) * s], radius=1.5 * s, fill=255),
        d.rounded_rectangle([x * s, y * s, (x + 6) * s, (y + 3) * s], radius=1 * s, fill=255)))
    paint(img, color, m)


def whole_px(x):
    """A design position moved left onto a whole pixel, in design units."""
    return int(x) if _percent == 100 else D(math.floor(z(x)))


def caption_left_of(img, text, right, center_y, icon=True):
    fnt = font("cjk_regular", 14)
    draw_text(img, (right, center_y), text, fnt, PALETTE["heading_text"], anchor="rm")
    if icon:
        tw = D(fnt.getlength(text))
        folder_icon(img, whole_px(right - tw - 20), whole_px(center_y - 6), PALETTE["accent"])


def bg_welcome():
    img = header_art(CAPTIONS["welcome_sub"])
    body_panel(img)
    lx, ly, lw_, lh = page_to_bg(LAYOUT["welcome_label"])
    bx, by, bw, bh = page_to_bg(LAYOUT["custom_button"])
    # field: same height as the custom button, the label's text inset 7 px
    field(img, (lx - 7, by, bx - 8, by + bh), PALETTE["field_border"])
    caption_left_of(img, CAPTIONS["folder"], lx - 15, by + bh / 2)
    draw_text(img, (design_size(img)[0] / 2, 232), CAPTIONS["welcome_hint"],
              font("cjk_regular", 12), PALETTE["hint_text"], anchor="mm")
    window_edge(img)
    return img


def bg_options():
    img = header_art(CAPTIONS["options_sub"])
    body_panel(img)
    ex, ey, ew, eh = page_to_bg(LAYOUT["path_edit"])
    bx, by, bw, bh = page_to_bg(LAYOUT["browse_button"])
    # the edit's visible box: as tall as the browse button, edit centred in it
    field(img, (ex - 4, by, ex + ew + 3, by + bh), PALETTE["edit_border"])
    caption_left_of(img, CAPTIONS["folder"], ex - 12, by + bh / 2)
    cx, cy, cw, ch = page_to_bg(LAYOUT["check_boxes"][0])
    fnt = font("cjk_regular", 14)
    draw_text(img, (ex - 12, cy + 3 + 10), CAPTIONS["extras"], fnt, PALETTE["heading_text"],
              anchor="rm")
    window_edge(img)
    return img


def bg_progress(sub="progress_sub", caption="progress_caption", hint="progress_hint", title=WINDOW_TITLE):
    img = header_art(CAPTIONS[sub], title)
    body_panel(img)
    px, py, pw, ph = page_to_bg(LAYOUT["progress_bar"])
    draw_text(img, (px, py - 16), CAPTIONS[caption], font("cjk_bold", 15),
              PALETTE["heading_text"], anchor="ls")
    # the bar's track, two pixels larger than the bar on every side
    field(img, (px - 2, py - 2, px + pw + 2, py + ph + 2), PALETTE["field_border"],
          fill=(232, 237, 244), radius=4)
    draw_text(img, (px, py + ph + 26), CAPTIONS[hint], font("cjk_regular", 12),
              PALETTE["hint_text"], anchor="ls")
    window_edge(img)
    return img


def bg_uninstall():
    """The uninstaller's confirmation and done pages: its texts are labels."""
    img = header_art(CAPTIONS["uninstall_sub"], UNINSTALL_WINDOW_TITLE)
    body_panel(img)
    window_edge(img)
    return img


def bg_uninstall_progress():
    return bg_progress("uninstall_sub", "uninstall_progress_caption", "uninstall_progress_hint",
                       UNINSTALL_WINDOW_TITLE)


def check_badge(size):
    """The finish page's tick in a disc, size design pixels wide."""
    s = size
    img = Image.new("RGBA", (S(s), S(s)), (0, 0, 0, 0))
    disc = ellipse_mask(img.size, (2, 2, s - 2, s - 2))
    glow(img, disc, PALETTE["accent_light"], 4, 0.6)
    paint(img, vgradient(img.size, [(0, PALETTE["accent_light"]), (1, PALETTE["accent_dark"])]), disc)
    tick = aa_mask(img.size, lambda d, k: d.line(
        [(s * 0.29 * k, s * 0.52 * k), (s * 0.44 * k, s * 0.66 * k), (s * 0.72 * k, s * 0.36 * k)],
        fill=255, width=int(s * 0.09 * k), joint="curve"))
    paint(img, (255, 255, 255), tick)
    return img


def bg_finish():
    img = header_art(CAPTIONS["finish_sub"])
    body_panel(img)
    w = design_size(img)[0]
    cap_font = font("cjk_bold", 26)
    badge = 44
    gap = 14
    cap_w = text_width(CAPTIONS["finish_caption"], cap_font, 4)
    x0 = whole_px(w / 2 - (badge + gap + cap_w) / 2)
    cy = 205
    img.alpha_composite(check_badge(badge), (S(x0), S(cy) - S(badge) // 2))
    draw_text(img, (x0 + badge + gap, cy), CAPTIONS["finish_caption"], cap_font,
              PALETTE["heading_text"], anchor="lm", spacing=4)
    draw_text(img, (w / 2, 258), CAPTIONS["finish_hint"], font("cjk_regular", 13),
              PALETTE["hint_text"], anchor="mm")
    window_edge(img)
    return img


# =============================================================================
# Buttons
# =============================================================================

def play_icon(size, color):
    """A play triangle, size design pixels square."""
    s = size
    m = aa_mask((S(s), S(s)), lambda d, k: d.polygon(
        [(s * 0.22 * k, s * 0.12 * k), (s * 0.9 * k, s * 0.5 * k), (s * 0.22 * k, s * 0.88 * k)],
        fill=255))
    img = Image.new("RGBA", (S(s), S(s)), with_alpha(color, 0))
    paint(img, color, m)
    return img


def main_button(style, state, caption, icon=None):
    w, h = SIZES["main_button"]
    top, bottom, text_color, shadow = MAIN_BUTTON_STYLES[style][state]
    pressed = state == "down"
    img = Image.new("RGBA", canvas_size((w, h)), (0, 0, 0, 0))
    size = img.size
    body = (8, 5 + (2 if pressed else 0), w - 8, h - 10 + (2 if pressed else 0))
    x0, y0, x1, y1 = body
    radius = 9
    shape = rrect_mask(size, body, radius)
    # shadow below, and a coloured halo when hovered
    drop = blur(ImageChops.offset(shape, 0, S(4) if not pressed else S(2)), 4)
    paint(img, (8, 30, 20) if style == "green" else (10, 20, 40), drop, 0.30 * shadow)
    if state == "over":
        glow(img, shape, PALETTE["accent_light"] if style == "green" else (120, 150, 200), 5, 0.55)
    # body: gradient, darker rim, glossy top half, inner highlight line
    grad = vgradient(size, [(0, top), (1, bottom)])
    rim = mix(bottom, (0, 0, 0), 0.25)
    paint(img, rim, shape)
    inner = rrect_mask(size, body, radius - 1, inset=1)
    paint(img, grad, inner)
    if state != "disabled":
        # soft sheen fading out by the middle of the body
        sheen = vgradient(size, [(0, (255, 255, 255, 0)), (y0 / h, (255, 255, 255, 70)),
                                 ((y0 + y1) / 2 / h, (255, 255, 255, 0)), (1, (255, 255, 255, 0))])
        paint(img, sheen, inner, 0.5 if pressed else 1.0)
        hl = Image.new("L", size, 0)
        bx0, by0, bx1, by1 = px_box(body)
        hline(ImageDraw.Draw(hl), bx0 + S(radius), bx1 - S(radius), by0 + lw(1), 255)
        paint(img, (255, 255, 255), hl, 0.25 if pressed else 0.45)
    # caption (and optional icon), centred on the body
    fnt = font("cjk_bold", 22)
    spacing = 4
    tw = text_width(caption, fnt, spacing)
    icon_w = 18 if icon else 0
    gap = 10 if icon else 0
    cx = (x0 + x1) / 2 - (tw + icon_w + gap) / 2
    cy = (y0 + y1) / 2
    # dark drop under light text; an engraved white line under the disabled grey text
    shadow_color = (255, 255, 255) if state == "disabled" else mix(bottom, (0, 0, 0), 0.45)
    if icon == "play":
        ic = play_icon(icon_w, text_color)
        sh = play_icon(icon_w, shadow_color)
        at = (int(z(cx)), int(z(cy) - S(icon_w) / 2))
        img.alpha_composite(sh, (at[0], at[1] + S(1)))
        img.alpha_composite(ic, at)
    draw_text(img, (cx + icon_w + gap, cy), caption, fnt, text_color, anchor="lm", spacing=spacing,
              shadow=(0, 1, shadow_color, 0.6))
    return img


def small_button(state, caption):
    img = Image.new("RGBA", canvas_size(SIZES["small_button"]), (0, 0, 0, 0))
    size = img.size
    w, h = design_size(img)
    top, bottom, border, text_color = SMALL_BUTTON_LOOKS[state]
    shape = rrect_mask(size, (0, 0, w, h - 1), 4)
    base = rrect_mask(size, (0, 1, w, h), 4)
    paint(img, (20, 40, 80), base, 0.10 if state != "down" else 0.0)  # 1 px bottom shade
    paint(img, border, shape)
    inner = rrect_mask(size, (0, 0, w, h - 1), 3, inset=1)
    paint(img, vgradient(size, [(0, top), (1, bottom)]), inner)
    oy = 1 if state == "down" else 0
    draw_text(img, (w / 2, (h - 1) / 2 + oy), caption, font("cjk_regular", 13), text_color,
              anchor="mm")
    return img


def close_button(state):
    img = Image.new("RGBA", canvas_size(SIZES["close_button"]), (0, 0, 0, 0))
    w, h = design_size(img)
    # a tab hanging from the top edge: square top, rounded bottom-left
    tab = aa_mask(img.size, lambda d, s: (
        d.rounded_rectangle([0, -8 * s, w * s - 1, h * s - 1], radius=5 * s, fill=255),
        d.rectangle([(w - 6) * s, 0, w * s, h * s], fill=255)))
    fills = {"normal": ((255, 255, 255), 0.07), "over": (PALETTE["close_over"], 1.0),
             "down": (PALETTE["close_down"], 1.0)}
    color, opacity = fills[state]
    paint(img, color, tab, opacity)
    cx, cy, r = w / 2, h / 2 - 0.5, 4
    cross = aa_mask(img.size, lambda d, s: (
        d.line([((cx - r) * s, (cy - r) * s), ((cx + r) * s, (cy + r) * s)], fill=255, width=int(1.6 * s)),
        d.line([((cx - r) * s, (cy + r) * s), ((cx + r) * s, (cy - r) * s)], fill=255, width=int(1.6 * s))))
    glyph = PALETTE["close_glyph"] if state == "normal" else (255, 255, 255)
    paint(img, glyph, cross)
    return img


# =============================================================================
# Check box strips
# =============================================================================

def check_frame_size():
    fw, fh = SIZES["check_frame"]
    return (S(fw), S(fh))


def check_strip_size():
    fw, fh = check_frame_size()
    return (4 * fw, fh)


def check_frame_rgb(checked, state):
    """One 22 x 20 frame, colours only (the alpha comes from the shared box shape).
    The 14 x 14 box at (4, 3) stays square at every scale: S(14) from (S(4), S(3))."""
    size = check_frame_size()
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    bx, by, side = S(4), S(3), S(14)
    box = (D(bx), D(by), D(bx + side), D(by + side))
    shape = rrect_mask(size, box, 3)
    inner = rrect_mask(size, box, 2, inset=1)
    top, bottom, border, tick_color = CHECK_LOOKS[checked][state]
    paint(img, border, shape)
    paint(img, vgradient(size, [(0.15, top), (0.85, bottom)]), inner)
    if tick_color:
        ox, oy = box[0], box[1]   # the tick is placed relative to the box
        tick = aa_mask(size, lambda d, s: d.line(
            [((ox + 3.2) * s, (oy + 7.2) * s), ((ox + 6) * s, (oy + 10) * s),
             ((ox + 10.8) * s, (oy + 4.4) * s)],
            fill=255, width=int(2 * s), joint="curve"))
        paint(img, tick_color, tick)
    return img.convert("RGB"), shape


def check_strip(checked):
    """Four frames side by side: normal, over, down, disabled; every frame uses
    frame 0's alpha, because the control copies only colour pixels out of the strip."""
    fw, fh = check_frame_size()
    strip = Image.new("RGBA", check_strip_size(), (0, 0, 0, 0))
    shared_alpha = None
    for k, state in enumerate(("normal", "over", "down", "disabled")):
        rgb, shape = check_frame_rgb(checked, state)
        shared_alpha = shared_alpha or shape
        frame = rgb.convert("RGBA")
        frame.putalpha(shared_alpha)
        strip.paste(frame, (k * fw, 0))
    return strip


# =============================================================================
# Icon
# =============================================================================

def smallest_png(data):
    """The PNG recompressed losslessly by zopflipng (every pixel kept, the
    transparent ones included: the shell draws the icon) when it is there."""
    import shutil
    import subprocess
    import tempfile
    if not shutil.which("zopflipng"):
        return data
    with tempfile.TemporaryDirectory() as folder:
        source, packed = os.path.join(folder, "in.png"), os.path.join(folder, "out.png")
        with open(source, "wb") as f:
            f.write(data)
        subprocess.run(["zopflipng", "-y", "--iterations=5", source, packed], check=True, stdout=subprocess.DEVNULL)
        with open(packed, "rb") as f:
            smaller = f.read()
    return smaller if len(smaller) < len(data) else data


def write_ico(images, path):
    """ICO with a PNG entry at every size: Windows reads them from Vista on,
    and they take less than half the bytes of 32-bit BMP entries."""
    entries = []
    for img in images:
        w, h = img.size
        buf = BytesIO()
        img.save(buf, "PNG", optimize=True)
        entries.append((w, h, smallest_png(buf.getvalue())))
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for w, h, data in entries:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(d for _, _, d in entries)
    with open(path, "wb") as f:
        f.write(out)


def app_icons():
    images = []
    for s in SIZES["icon"]:
        if s <= 16:
            images.append(logo_mark(s, simple=True))
        elif s <= 48:
            images.append(logo_mark(s * 4).resize((s, s), Image.LANCZOS))
        else:
            images.append(logo_mark(s))
    return images


# =============================================================================
# Previews: each background with its controls at their page positions
# =============================================================================

def preview(page, bg, pictures):
    w, h = SIZES["background"]
    canvas = bg.copy()

    def put(name, rect):
        x, y, _, _ = page_to_bg(rect)
        canvas.alpha_composite(pictures[name], (x, y))

    def control_text(rect, text, size, color=PALETTE["body_text"], dx=0, center=False):
        x, y, cw, ch = page_to_bg(rect)
        fnt = font("cjk_regular", size)
        if center:
            draw_text(canvas, (x + cw / 2, y + ch / 2), text, fnt, color, anchor="mm")
        else:
            draw_text(canvas, (x + dx, y + ch / 2), text, fnt, color, anchor="lm")

    main = {"welcome": "btn_install_normal", "options": "btn_install_over",
            "progress": "btn_cancel_normal", "finish": "btn_start_normal"}[page]
    put(main, LAYOUT["main_button"])
    put("btn_close_normal", LAYOUT["close_button"])
    if page == "welcome":
        put("btn_custom_normal", LAYOUT["custom_button"])
        control_text(LAYOUT["welcome_label"], r"C:\Program Files\ZORozizir", 14)
    if page == "options":
        put("btn_browse_normal", LAYOUT["browse_button"])
        control_text(LAYOUT["path_edit"], r"C:\Program Files\ZORozizir", 14, dx=3)
        captions = ("添加桌面快捷方式", "创建快速启动项", "开机自动启动程序")
        strips = ("chk_checked", "chk_unchecked", "chk_unchecked")
        frames = (0, 1, 0)   # show the normal and the over frame
        for rect, text, strip, k in zip(LAYOUT["check_boxes"], captions, strips, frames):
            x, y, cw, ch = page_to_bg(rect)
            fw, fh = SIZES["check_frame"]
            box = pictures[strip].crop((k * fw, 0, k * fw + fw, fh))
            box.putalpha(pictures[strip].crop((0, 0, fw, fh)).getchannel("A"))
            canvas.alpha_composite(box, (x, y + 3))
            draw_text(canvas, (x + 24, y + ch / 2), text, font("cjk_regular", 13),
                      PALETTE["body_text"], anchor="lm")
    if page == "progress":
        x, y, bw, bh = page_to_bg(LAYOUT["progress_bar"])
        ImageDraw.Draw(canvas).rectangle([x, y, x + bw - 1, y + bh - 1], fill=(240, 240, 240))
        ImageDraw.Draw(canvas).rectangle([x, y, x + int(bw * 0.62) - 1, y + bh - 1],
                                         fill=PALETTE["accent"])
        draw_text(canvas, (x + bw / 2, y + bh / 2), "62%", font("cjk_regular", 12),
                  (255, 255, 255), anchor="mm")
    # the window's rounded region (6 x 6 corner ellipses)
    region = rrect_mask((w, h), (0, 0, w, h), 3)
    canvas.putalpha(ImageChops.multiply(canvas.getchannel("A"), region))
    return canvas


# =============================================================================

def scaled_name(name, percent):
    """bg_welcome at 100 %, bg_welcome_150 at 150 %."""
    return name if percent == 100 else f"{name}_{percent}"


def pictures_at(percent):
    """Every embedded picture drawn at one scale, by its base name."""
    set_scale(percent)
    pictures = {}
    for name, fn in (("bg_welcome", bg_welcome), ("bg_options", bg_options),
                     ("bg_progress", bg_progress), ("bg_finish", bg_finish),
                     ("bg_uninstall", bg_uninstall), ("bg_uninstall_progress", bg_uninstall_progress)):
        pictures[name] = fn()
    for name, (style, cap, states, icon) in MAIN_BUTTONS.items():
        for st in states:
            pictures[f"{name}_{st}"] = main_button(style, st, CAPTIONS[cap], icon)
    for name, (cap, states) in SMALL_BUTTONS.items():
        for st in states:
            pictures[f"{name}_{st}"] = small_button(st, CAPTIONS[cap])
    for st in ("normal", "over", "down"):
        pictures[f"btn_close_{st}"] = close_button(st)
    pictures["chk_checked"] = check_strip(True)
    pictures["chk_unchecked"] = check_strip(False)
    set_scale(100)
    return pictures


def expected_size(name, percent):
    """The pixel size a picture must have at a scale: S() of its 100 % size;
    a check strip is four frames of S(22) x S(20)."""
    saved = _percent
    set_scale(percent)
    try:
        if name.startswith("chk"):
            return check_strip_size()
        kinds = {"bg": "background", "btn_close": "close_button", "btn_custom": "small_button",
                 "btn_browse": "small_button", "btn": "main_button"}
        kind = next(v for k, v in kinds.items() if name.startswith(k))
        return canvas_size(SIZES[kind])
    finally:
        set_scale(saved)


# =============================================================================
# Packing: what the program embeds, as small as the eye allows
# =============================================================================

# Pages embedded as their difference from the welcome page: they share its
# banner and panel and differ in a few captions and fields, so the difference
# is zero almost everywhere and packs to a fraction of the page.
DRAWN_AS_DIFFERENCE = {"bg_options": "bg_welcome", "bg_progress": "bg_welcome", "bg_finish": "bg_welcome"}
DIFFERENCE_SUFFIX = "_diff"

# Where a picture is opaque its colours may move by at most this much per
# channel (out of 255) where that lets it pack smaller; no one can see 1/255.
# Transparent and half-transparent pixels (edges, shadows) stay exact.
NEAR_LOSSLESS_STEP = 1


def near_lossless(img, step, movable=None):
    """The picture with every channel of its opaque pixels (and only of those
    where `movable`, a boolean array, says so) within `step` of the original,
    chosen so that each row repeats the row above wherever it can: row by
    row, the change from the row above is rounded to a multiple of
    2 * step + 1, which a PNG "up" filter turns into few distinct bytes."""
    import numpy as np
    rgba = np.asarray(img.convert("RGBA")).astype(np.int32)
    rgb = rgba[:, :, :3]
    allowed = rgba[:, :, 3] == 255
    if movable is not None:
        allowed = allowed & movable
    quantum = 2 * step + 1
    out = np.empty_like(rgb)
    previous = np.zeros_like(rgb[0])
    for y in range(rgb.shape[0]):
        change = rgb[y] - previous
        row = np.clip(previous + np.floor_divide(change + step, quantum) * quantum, 0, 255)
        # Clipping can move a value by more than `step`: those stay exact.
        keep = ~allowed[y][:, None] | (np.abs(row - rgb[y]) > step)
        out[y] = np.where(keep, rgb[y], row)
        previous = out[y]
    assert np.abs(out - rgb).max() <= step
    moved = rgba.copy()
    moved[:, :, :3] = out
    return Image.fromarray(moved.astype(np.uint8), "RGBA")


def pack_pages(pictures):
    """Moves every picture within NEAR_LOSSLESS_STEP; the other pages take
    the welcome page's moved pixels wherever they showed its pixels, so the
    pages stay alike where they were alike.  Returns the differences to
    embed."""
    import numpy as np
    base_name = "bg_welcome"
    original = np.asarray(pictures[base_name].convert("RGB")).astype(np.int32)
    pictures[base_name] = near_lossless(pictures[base_name], NEAR_LOSSLESS_STEP)
    moved = np.asarray(pictures[base_name].convert("RGB")).astype(np.int32)
    differences = {}
    for page, base in DRAWN_AS_DIFFERENCE.items():
        assert base == base_name
        rgba = np.asarray(pictures[page])
        assert (rgba[:, :, 3] == 255).all(), f"{page} must be opaque to be embedded as a difference"
        rgb = rgba[:, :, :3].astype(np.int32)
        same = (rgb == original).all(axis=2)
        rgb = np.where(same[:, :, None], moved, rgb)
        page_img = Image.fromarray(rgb.astype(np.uint8), "RGB").convert("RGBA")
        pictures[page] = near_lossless(page_img, NEAR_LOSSLESS_STEP, movable=~same)
        rgb = np.asarray(pictures[page].convert("RGB")).astype(np.int32)
        differences[page + DIFFERENCE_SUFFIX] = Image.fromarray(((rgb - moved) % 256).astype(np.uint8), "RGB")
    return differences


def recompress(paths):
    """Recompresses PNG files losslessly with zopflipng (Debian package
    zopfli) when it is there; the colours of fully transparent pixels, which
    the program never shows (premultiplied alpha), may change."""
    import shutil
    import subprocess
    from concurrent.futures import ThreadPoolExecutor
    if not shutil.which("zopflipng"):
        print("zopflipng not found (apt-get install zopfli): pictures left as Pillow wrote them",
              file=sys.stderr)
        return

    def one(path):
        subprocess.run(["zopflipng", "-y", "--lossy_transparent", "--iterations=5", path, path],
                       check=True, stdout=subprocess.DEVNULL)
    with ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        list(pool.map(one, paths))


def render_all(out):
    os.makedirs(out, exist_ok=True)
    names = []
    written = []
    for percent in SCALES:
        pictures = pictures_at(percent)
        for name, img in pictures.items():
            want = expected_size(name, percent)
            assert img.size == want and img.mode == "RGBA", (name, percent, img.size, img.mode)
        differences = pack_pages(pictures)
        for name, img in list(pictures.items()) + list(differences.items()):
            path = os.path.join(out, scaled_name(name, percent) + ".png")
            save_png(img, path)
            written.append(path)
            if name not in DRAWN_AS_DIFFERENCE:
                names.append(scaled_name(name, percent))
        if percent == 100:
            base = pictures
    # previews and the icon: 100 % only
    for page in ("welcome", "options", "progress", "finish"):
        save_png(preview(page, base["bg_" + page], base),
                 os.path.join(out, f"preview_{page}.png"))
    write_ico(app_icons(), os.path.join(out, "setup.ico"))
    # The setup program carries only its own pictures; the uninstaller its own
    # and the few it shares (close button, check box).
    write_rc(sorted(n for n in names if not n.startswith(UNINSTALL_ONLY)), os.path.join(out, "art.rc"))
    write_rc(sorted(n for n in names if n.startswith(UNINSTALL_ONLY + UNINSTALL_SHARED)),
             os.path.join(out, "uninstall_art.rc"), "the uninstaller's pictures")
    recompress(written)
    return sorted(names)


UNINSTALL_ONLY = ("bg_uninstall", "btn_uninstall", "btn_done")
UNINSTALL_SHARED = ("btn_close", "chk_")


def write_rc(names, path, what="the wizard's pictures"):
    """Resource script embedding the icon and every picture (not the previews)."""
    lines = [f"// Generated by render.py: {what} as RCDATA, named by file.",
             "MAINICON ICON \"setup.ico\""]
    # A page embedded as its difference keeps the page's resource name
    # (BG_FINISH_150 holds bg_finish_diff_150.png): the program knows which.
    lines += [f"{n.replace(DIFFERENCE_SUFFIX, '').upper()} RCDATA \"{n}.png\"" for n in names]
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def check_folder(folder):
    """Checks, without drawing, that art.rc lists every embedded picture at
    every scale and that each file has the size of the S() rule.  Returns the
    faults."""
    faults = []
    rc_path = os.path.join(folder, "art.rc")
    with open(rc_path, encoding="utf-8") as f:
        listed = [line.split('"')[1] for line in f if " RCDATA " in line]
    base = [n[:-len(".png")] for n in listed if not n[:-len(".png")].rsplit("_", 1)[-1].isdigit()]
    wanted = sorted(scaled_name(n, p) + ".png" for n in base for p in SCALES)
    if listed != wanted:
        faults.append(f"art.rc lists {len(listed)} pictures, expected {len(wanted)} in order")
    for n in base:
        for p in SCALES:
            path = os.path.join(folder, scaled_name(n, p) + ".png")
            if not os.path.exists(path):
                faults.append(f"missing {path}")
                continue
            # zopflipng stores each picture in the smallest colour type that
            # holds it exactly (RGB, a palette ...): only the size is fixed.
            with Image.open(path) as img:
                if img.size != expected_size(n, p):
                    faults.append(f"{path}: {img.size}, expected {expected_size(n, p)}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--check", action="store_true",
                        help="only check the pictures in --out against art.rc and the S() rule")
    args = parser.parse_args()
    if args.check:
        faults = check_folder(args.out)
        for fault in faults:
            print(fault, file=sys.stderr)
        if faults:
            sys.exit(1)
        print(f"every picture in {args.out} has its size at {', '.join(map(str, SCALES))} %")
        return
    names = render_all(args.out)
    print(f"rendered {len(names)} pictures ({len(SCALES)} scales), 4 previews, setup.ico and "
          f"art.rc into {args.out}")


if __name__ == "__main__":
    main()
