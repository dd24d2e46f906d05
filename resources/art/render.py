#!/usr/bin/python3
"""Renders every picture of the setup wizard from the design table below.

Debian packages needed (nothing else):
    python3-pil      Pillow, the drawing library (run with /usr/bin/python3)
    fonts-noto-cjk   Noto Sans CJK SC, for every Chinese caption
    fonts-play       Play, for the "VEvored" wordmark

    apt-get install -y python3-pil fonts-noto-cjk fonts-play
    /usr/bin/python3 resources/art/render.py            # writes next to this file
    /usr/bin/python3 resources/art/render.py --out DIR  # writes elsewhere

Writes the pictures, preview_<page>.png (for people, not embedded), setup.ico
and art.rc (the resource script that embeds the icon and the pictures).

Coordinates: a page background is shown at (2, 0) of its page, so a control
placed at page position (x, y) lies over background pixel (x - 2, y).  The
LAYOUT table keeps the page positions; the drawing code converts them.
"""

import argparse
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
}
SMALL_BUTTONS = {
    "btn_custom": ("custom", ("normal", "over", "down", "disabled")),
    "btn_browse": ("browse", ("normal", "over", "down", "disabled")),
}

WORDMARK_SLANT = 0.14     # forward lean of the wordmark (0 = upright)
RANDOM_SEED = 20240611    # particles: same seed, same picture

# =============================================================================
# Drawing helpers
# =============================================================================

SS = 4  # supersampling factor for anti-aliased shapes

_font_cache = {}


def font(key, size):
    path, index = FONT_FILES[key]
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
    """Vertical gradient; stops = [(position 0..1, rgb or rgba), ...]."""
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
    """Horizontal alpha ramp (L image); stops = [(pos, alpha), ...]."""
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
    """Anti-aliased L mask: paint(draw, scale) draws at SS times the size."""
    w, h = size
    big = Image.new("L", (w * SS, h * SS), 0)
    paint(ImageDraw.Draw(big), SS)
    return big.resize(size, Image.LANCZOS)


def rrect_mask(size, box, radius):
    x0, y0, x1, y1 = box
    return aa_mask(size, lambda d, s: d.rounded_rectangle(
        [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius=radius * s, fill=255))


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
    blurred = mask.filter(ImageFilter.GaussianBlur(radius))
    paint(dst, color, blurred, strength)


def text_mask(size, xy, text, fnt, anchor="la", spacing=0):
    """L mask of a text; spacing adds pixels between characters."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    if spacing == 0:
        draw.text(xy, text, font=fnt, fill=255, anchor=anchor)
        return mask
    width = text_width(text, fnt, spacing)
    x, y = xy
    if anchor[0] == "m":
        x -= width / 2
    elif anchor[0] == "r":
        x -= width
    for ch in text:
        draw.text((x, y), ch, font=fnt, fill=255, anchor="l" + anchor[1])
        x += fnt.getlength(ch) + spacing
    return mask


def text_width(text, fnt, spacing=0):
    return sum(fnt.getlength(ch) for ch in text) + spacing * (len(text) - 1)


def draw_text(dst, xy, text, fnt, color, anchor="la", spacing=0, shadow=None):
    mask = text_mask(dst.size, xy, text, fnt, anchor, spacing)
    if shadow:
        dx, dy, scolor, salpha = shadow
        paint(dst, scolor, ImageChops.offset(mask, dx, dy), salpha)
    paint(dst, color, mask)


def page_to_bg(rect):
    x, y, w, h = rect
    return (x - BG_OFFSET[0], y - BG_OFFSET[1], w, h)


def save_png(img, path):
    img.save(path, "PNG", optimize=True)


# =============================================================================
# Logo glyph (title bar, icon, finish page)
# =============================================================================

def logo_mark(size, simple=False):
    """A chevron "V" in a rounded tile: the product's badge."""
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

def header_art(subtitle):
    w, h = SIZES["background"]
    img = vgradient((w, h), [(0, PALETTE["night_top"]), (0.55, PALETTE["night_mid"]),
                             (1, PALETTE["night_low"])])
    hh = HEADER_HEIGHT

    # wide radial glow behind the wordmark
    glow_mask = ellipse_mask((w, h), (60, -10, 530, 190)).filter(ImageFilter.GaussianBlur(40))
    paint(img, PALETTE["glow_blue"], glow_mask, 0.55)

    # faint hex grid, fading toward the centre
    grid = Image.new("L", (w, h), 0)
    gd = ImageDraw.Draw(grid)
    r = 16
    dx, dy = r * math.sqrt(3), r * 1.5
    for row in range(-1, int(hh / dy) + 2):
        for col in range(-1, int(w / dx) + 2):
            cx = col * dx + (dx / 2 if row % 2 else 0)
            cy = row * dy
            pts = [(cx + r * math.cos(math.radians(60 * k + 30)),
                    cy + r * math.sin(math.radians(60 * k + 30))) for k in range(6)]
            gd.polygon(pts, outline=255)
    fade = hgradient_alpha(w, h, [(0, 70), (0.3, 14), (0.5, 0), (0.7, 14), (1, 70)])
    grid = ImageChops.multiply(grid, fade)
    paint(img, (120, 170, 240), grid, 0.55)

    # light beams from the top centre
    beams = Image.new("L", (w, h), 0)
    bd = ImageDraw.Draw(beams)
    for x0, x1, spread in ((180, 210, 60), (300, 320, 40), (380, 400, 70)):
        bd.polygon([(x0, 0), (x1, 0), (x1 + spread, hh), (x0 + spread - 30, hh)], fill=60)
    beams = beams.filter(ImageFilter.GaussianBlur(10))
    paint(img, (150, 200, 255), beams, 0.5)

    # planet horizon: a huge dark disc with a cyan rim under the wordmark
    cx, cy, rad = w / 2, hh + 560, 600
    disc = ellipse_mask((w, h), (cx - rad, cy - rad, cx + rad, cy + rad))
    rim = ImageChops.subtract(disc, ImageChops.offset(disc, 0, 3))
    paint(img, (5, 14, 34), disc, 0.85)
    atmosphere = ImageChops.multiply(disc, rim.filter(ImageFilter.GaussianBlur(14)).point(
        lambda v: min(255, v * 6)))
    paint(img, PALETTE["glow_blue"], atmosphere, 0.45)
    glow(img, rim, PALETTE["glow_cyan"], 6, 0.9)
    rim_fade = hgradient_alpha(w, h, [(0, 0), (0.25, 120), (0.5, 255), (0.75, 120), (1, 0)])
    paint(img, (190, 235, 255), ImageChops.multiply(rim, rim_fade), 1.0)

    # particles
    rnd = random.Random(RANDOM_SEED)
    dots = Image.new("L", (w, h), 0)
    dd = ImageDraw.Draw(dots)
    for _ in range(70):
        x, y = rnd.uniform(14, w - 50), rnd.uniform(TITLE_BAR_HEIGHT + 4, hh - 20)
        if 150 < x < 440 and 45 < y < 130:
            continue  # keep the wordmark clean
        rr = rnd.choice((0.6, 0.8, 1.0, 1.4))
        dd.ellipse([x - rr, y - rr, x + rr, y + rr], fill=rnd.randint(90, 230))
    glow(img, dots, PALETTE["glow_cyan"], 2, 1.0)
    paint(img, (225, 242, 255), dots)

    # darker sides give the band depth
    vignette = hgradient_alpha(w, h, [(0, 255), (0.28, 0), (0.72, 0), (1, 255)])
    paint(img, (0, 3, 12), vignette, 0.45)

    # HUD lines flanking the wordmark, with a diamond at their inner ends
    hud = Image.new("L", (w, h), 0)
    hd = ImageDraw.Draw(hud)
    y = 77
    for x_out, x_in in ((36, 142), (w - 36, w - 142)):
        step = 1 if x_in > x_out else -1
        for x in range(x_out, x_in, step):
            t = abs(x - x_out) / abs(x_in - x_out)
            hd.point((x, y), fill=int(255 * t))
        hd.polygon([(x_in, y - 3), (x_in + 3 * step, y), (x_in, y + 3), (x_in - 3 * step, y)],
                   fill=255)
    glow(img, hud, PALETTE["glow_cyan"], 2, 0.8)
    paint(img, (170, 225, 255), hud, 0.85)

    # wordmark, slanted forward a little
    wm_font = font("wordmark", 58)
    wm_center = (w / 2, 76)
    wm = text_mask((w, h), wm_center, PRODUCT, wm_font, "mm", spacing=2)
    shear = WORDMARK_SLANT
    wm = wm.transform((w, h), Image.AFFINE, (1, shear, -shear * wm_center[1], 0, 1, 0),
                      resample=Image.BICUBIC)
    glow(img, wm, PALETTE["glow_blue"], 14, 1.0)
    glow(img, wm, PALETTE["glow_cyan"], 4, 0.8)
    wm_fill = vgradient((w, h), [(0, (255, 255, 255)), (0.14, (255, 255, 255)),
                                 (0.24, (176, 222, 255)), (1, (176, 222, 255))])
    paint(img, wm_fill, wm)
    # green accent underline
    line = Image.new("L", (w, h), 0)
    ImageDraw.Draw(line).rectangle([w / 2 - 90, 105, w / 2 + 90, 106], fill=255)
    line = ImageChops.multiply(line, hgradient_alpha(w, h, [(0, 0), (0.35, 0), (0.5, 255),
                                                            (0.65, 0), (1, 0)]))
    glow(img, line, PALETTE["accent_light"], 3, 1.0)
    paint(img, PALETTE["accent_light"], line)

    # page subtitle
    draw_text(img, (w / 2, 124), subtitle, font("cjk_regular", 13), PALETTE["subtitle_text"],
              anchor="mm")

    # title bar
    bar = Image.new("L", (w, h), 0)
    ImageDraw.Draw(bar).rectangle([0, 0, w, TITLE_BAR_HEIGHT - 1], fill=255)
    paint(img, (0, 4, 14), bar, 0.45)
    edge = Image.new("L", (w, h), 0)
    ImageDraw.Draw(edge).line([(0, TITLE_BAR_HEIGHT - 1), (w, TITLE_BAR_HEIGHT - 1)], fill=255)
    paint(img, (120, 170, 240), edge, 0.14)
    img.alpha_composite(logo_mark(16), (CORNER_CLEARANCE - 2, 5))
    draw_text(img, (CORNER_CLEARANCE + 20, 13), WINDOW_TITLE, font("cjk_regular", 12),
              PALETTE["title_text"], anchor="lm")
    return img


def body_panel(img):
    w, h = img.size
    hh = HEADER_HEIGHT
    body = vgradient((w, h - hh), [(0, PALETTE["body_top"]), (1, PALETTE["body_bottom"])])
    img.paste(body, (0, hh))
    # shade under the header and the green seam
    shade = vgradient((w, 10), [(0, (12, 30, 60, 46)), (1, (12, 30, 60, 0))])
    img.alpha_composite(shade, (0, hh))
    seam = Image.new("L", (w, h), 0)
    ImageDraw.Draw(seam).rectangle([0, hh - 2, w, hh - 1], fill=255)
    seam = ImageChops.multiply(seam, hgradient_alpha(w, h, [(0, 40), (0.5, 255), (1, 40)]))
    glow(img, seam, PALETTE["accent_light"], 3, 0.8)
    paint(img, PALETTE["accent"], seam)


def window_edge(img):
    w, h = img.size
    edge = Image.new("L", (w, h), 0)
    ImageDraw.Draw(edge).rounded_rectangle([0, 0, w - 1, h - 1], radius=4, outline=255)
    paint(img, PALETTE["window_edge"], edge, 0.75)


def field(img, box, border, fill=None, radius=3):
    """A framed input field; box = (x0, y0, x1, y1) in background pixels."""
    x0, y0, x1, y1 = box
    outer = rrect_mask(img.size, (x0, y0, x1, y1), radius)
    inner = rrect_mask(img.size, (x0 + 1, y0 + 1, x1 - 1, y1 - 1), max(1, radius - 1))
    # soft drop shadow
    paint(img, (20, 40, 80), ImageChops.offset(outer, 0, 1).filter(ImageFilter.GaussianBlur(2)), 0.12)
    paint(img, border, outer)
    paint(img, fill or PALETTE["field_fill"], inner)
    # inner top shade: reads as a sunken field
    top = Image.new("L", img.size, 0)
    ImageDraw.Draw(top).line([(x0 + 2, y0 + 1), (x1 - 3, y0 + 1)], fill=255)
    paint(img, (0, 20, 60), top, 0.06)


def folder_icon(img, x, y, color):
    """Small folder glyph, 14 x 11, top-left at (x, y)."""
    m = aa_mask(img.size, lambda d, s: (
        d.rounded_rectangle([x * s, (y + 2) * s, (x + 14) * s, (y + 11) * s], radius=1.5 * s, fill=255),
        d.rounded_rectangle([x * s, y * s, (x + 6) * s, (y + 3) * s], radius=1 * s, fill=255)))
    paint(img, color, m)


def caption_left_of(img, text, right, center_y, icon=True):
    fnt = font("cjk_regular", 14)
    draw_text(img, (right, center_y), text, fnt, PALETTE["heading_text"], anchor="rm")
    if icon:
        tw = fnt.getlength(text)
        folder_icon(img, int(right - tw - 20), int(center_y - 6), PALETTE["accent"])


def bg_welcome():
    img = header_art(CAPTIONS["welcome_sub"])
    body_panel(img)
    lx, ly, lw, lh = page_to_bg(LAYOUT["welcome_label"])
    bx, by, bw, bh = page_to_bg(LAYOUT["custom_button"])
    # field: same height as the custom button, the label's text inset 7 px
    field(img, (lx - 7, by, bx - 8, by + bh), PALETTE["field_border"])
    caption_left_of(img, CAPTIONS["folder"], lx - 15, by + bh / 2)
    draw_text(img, (img.width / 2, 232), CAPTIONS["welcome_hint"], font("cjk_regular", 12),
              PALETTE["hint_text"], anchor="mm")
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


def bg_progress():
    img = header_art(CAPTIONS["progress_sub"])
    body_panel(img)
    px, py, pw, ph = page_to_bg(LAYOUT["progress_bar"])
    draw_text(img, (px, py - 16), CAPTIONS["progress_caption"], font("cjk_bold", 15),
              PALETTE["heading_text"], anchor="ls")
    # the bar's track, two pixels larger than the bar on every side
    field(img, (px - 2, py - 2, px + pw + 2, py + ph + 2), PALETTE["field_border"],
          fill=(232, 237, 244), radius=4)
    draw_text(img, (px, py + ph + 26), CAPTIONS["progress_hint"], font("cjk_regular", 12),
              PALETTE["hint_text"], anchor="ls")
    window_edge(img)
    return img


def check_badge(size):
    s = size
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    disc = ellipse_mask((s, s), (2, 2, s - 2, s - 2))
    glow(img, disc, PALETTE["accent_light"], 4, 0.6)
    paint(img, vgradient((s, s), [(0, PALETTE["accent_light"]), (1, PALETTE["accent_dark"])]), disc)
    tick = aa_mask((s, s), lambda d, k: d.line(
        [(s * 0.29 * k, s * 0.52 * k), (s * 0.44 * k, s * 0.66 * k), (s * 0.72 * k, s * 0.36 * k)],
        fill=255, width=int(s * 0.09 * k), joint="curve"))
    paint(img, (255, 255, 255), tick)
    return img


def bg_finish():
    img = header_art(CAPTIONS["finish_sub"])
    body_panel(img)
    w = img.width
    cap_font = font("cjk_bold", 26)
    badge = 44
    gap = 14
    cap_w = text_width(CAPTIONS["finish_caption"], cap_font, 4)
    x0 = int(w / 2 - (badge + gap + cap_w) / 2)
    cy = 205
    img.alpha_composite(check_badge(badge), (x0, cy - badge // 2))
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
    s = size
    m = aa_mask((s, s), lambda d, k: d.polygon(
        [(s * 0.22 * k, s * 0.12 * k), (s * 0.9 * k, s * 0.5 * k), (s * 0.22 * k, s * 0.88 * k)],
        fill=255))
    img = Image.new("RGBA", (s, s), with_alpha(color, 0))
    paint(img, color, m)
    return img


def main_button(style, state, caption, icon=None):
    w, h = SIZES["main_button"]
    top, bottom, text_color, shadow = MAIN_BUTTON_STYLES[style][state]
    pressed = state == "down"
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body = (8, 5 + (2 if pressed else 0), w - 8, h - 10 + (2 if pressed else 0))
    x0, y0, x1, y1 = body
    radius = 9
    shape = rrect_mask((w, h), body, radius)
    # shadow below, and a coloured halo when hovered
    drop = ImageChops.offset(shape, 0, 4 if not pressed else 2).filter(ImageFilter.GaussianBlur(4))
    paint(img, (8, 30, 20) if style == "green" else (10, 20, 40), drop, 0.30 * shadow)
    if state == "over":
        glow(img, shape, PALETTE["accent_light"] if style == "green" else (120, 150, 200), 5, 0.55)
    # body: gradient, darker rim, glossy top half, inner highlight line
    grad = vgradient((w, h), [(0, top), (1, bottom)])
    rim = mix(bottom, (0, 0, 0), 0.25)
    paint(img, rim, shape)
    inner = rrect_mask((w, h), (x0 + 1, y0 + 1, x1 - 1, y1 - 1), radius - 1)
    paint(img, grad, inner)
    if state != "disabled":
        # soft sheen fading out by the middle of the body
        sheen = vgradient((w, h), [(0, (255, 255, 255, 0)), (y0 / h, (255, 255, 255, 70)),
                                   ((y0 + y1) / 2 / h, (255, 255, 255, 0)), (1, (255, 255, 255, 0))])
        paint(img, sheen, inner, 0.5 if pressed else 1.0)
        hl = Image.new("L", (w, h), 0)
        ImageDraw.Draw(hl).line([(x0 + radius, y0 + 1), (x1 - radius, y0 + 1)], fill=255)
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
        img.alpha_composite(sh, (int(cx), int(cy - icon_w / 2) + 1))
        img.alpha_composite(ic, (int(cx), int(cy - icon_w / 2)))
    draw_text(img, (cx + icon_w + gap, cy), caption, fnt, text_color, anchor="lm", spacing=spacing,
              shadow=(0, 1, shadow_color, 0.6))
    return img


def small_button(state, caption):
    w, h = SIZES["small_button"]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    top, bottom, border, text_color = SMALL_BUTTON_LOOKS[state]
    shape = rrect_mask((w, h), (0, 0, w, h - 1), 4)
    base = rrect_mask((w, h), (0, 1, w, h), 4)
    paint(img, (20, 40, 80), base, 0.10 if state != "down" else 0.0)  # 1 px bottom shade
    paint(img, border, shape)
    inner = rrect_mask((w, h), (1, 1, w - 1, h - 2), 3)
    paint(img, vgradient((w, h), [(0, top), (1, bottom)]), inner)
    oy = 1 if state == "down" else 0
    draw_text(img, (w / 2, (h - 1) / 2 + oy), caption, font("cjk_regular", 13), text_color,
              anchor="mm")
    return img


def close_button(state):
    w, h = SIZES["close_button"]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    # a tab hanging from the top edge: square top, rounded bottom-left
    tab = aa_mask((w, h), lambda d, s: (
        d.rounded_rectangle([0, -8 * s, w * s - 1, h * s - 1], radius=5 * s, fill=255),
        d.rectangle([(w - 6) * s, 0, w * s, h * s], fill=255)))
    fills = {"normal": ((255, 255, 255), 0.07), "over": (PALETTE["close_over"], 1.0),
             "down": (PALETTE["close_down"], 1.0)}
    color, opacity = fills[state]
    paint(img, color, tab, opacity)
    cx, cy, r = w / 2, h / 2 - 0.5, 4
    cross = aa_mask((w, h), lambda d, s: (
        d.line([((cx - r) * s, (cy - r) * s), ((cx + r) * s, (cy + r) * s)], fill=255, width=int(1.6 * s)),
        d.line([((cx - r) * s, (cy + r) * s), ((cx + r) * s, (cy - r) * s)], fill=255, width=int(1.6 * s))))
    glyph = PALETTE["close_glyph"] if state == "normal" else (255, 255, 255)
    paint(img, glyph, cross)
    return img


# =============================================================================
# Check box strips
# =============================================================================

def check_frame_rgb(checked, state):
    """One 22 x 20 frame, colours only (the alpha comes from the shared box shape)."""
    fw, fh = SIZES["check_frame"]
    img = Image.new("RGBA", (fw, fh), (0, 0, 0, 0))
    box = (4, 3, 18, 17)
    shape = rrect_mask((fw, fh), box, 3)
    inner = rrect_mask((fw, fh), (box[0] + 1, box[1] + 1, box[2] - 1, box[3] - 1), 2)
    top, bottom, border, tick_color = CHECK_LOOKS[checked][state]
    paint(img, border, shape)
    paint(img, vgradient((fw, fh), [(0.15, top), (0.85, bottom)]), inner)
    if tick_color:
        tick = aa_mask((fw, fh), lambda d, s: d.line(
            [(7.2 * s, 10.2 * s), (10 * s, 13 * s), (14.8 * s, 7.4 * s)],
            fill=255, width=int(2 * s), joint="curve"))
        paint(img, tick_color, tick)
    return img.convert("RGB"), shape


def check_strip(checked):
    """88 x 20: normal, over, down, disabled; every frame uses frame 0's alpha,
    because the control copies only colour pixels out of the strip."""
    fw, fh = SIZES["check_frame"]
    strip = Image.new("RGBA", SIZES["check_strip"], (0, 0, 0, 0))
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

def write_ico(images, path):
    """ICO with 32-bit BMP entries below 256 px and a PNG entry at 256 px."""
    entries = []
    for img in images:
        w, h = img.size
        if w >= 256:
            buf = BytesIO()
            img.save(buf, "PNG", optimize=True)
            data = buf.getvalue()
        else:
            header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
            rows = []
            px = img.load()
            for y in range(h - 1, -1, -1):
                rows.append(b"".join(struct.pack("BBBB", px[x, y][2], px[x, y][1], px[x, y][0],
                                                 px[x, y][3]) for x in range(w)))
            mask_stride = ((w + 31) // 32) * 4
            mask = b""
            for y in range(h - 1, -1, -1):
                row = bytearray(mask_stride)
                for x in range(w):
                    if px[x, y][3] == 0:
                        row[x // 8] |= 0x80 >> (x % 8)
                mask += bytes(row)
            data = header + b"".join(rows) + mask
        entries.append((w, h, data))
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

def render_all(out):
    os.makedirs(out, exist_ok=True)
    pictures = {}
    for name, fn in (("bg_welcome", bg_welcome), ("bg_options", bg_options),
                     ("bg_progress", bg_progress), ("bg_finish", bg_finish)):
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

    expected = {"bg": SIZES["background"], "btn_close": SIZES["close_button"],
                "btn_custom": SIZES["small_button"], "btn_browse": SIZES["small_button"],
                "btn": SIZES["main_button"], "chk": SIZES["check_strip"]}
    for name, img in pictures.items():
        want = next(v for k, v in expected.items() if name.startswith(k))
        assert img.size == want and img.mode == "RGBA", (name, img.size, img.mode)
        save_png(img, os.path.join(out, name + ".png"))

    for page in ("welcome", "options", "progress", "finish"):
        save_png(preview(page, pictures["bg_" + page], pictures),
                 os.path.join(out, f"preview_{page}.png"))
    write_ico(app_icons(), os.path.join(out, "setup.ico"))
    write_rc(sorted(pictures), os.path.join(out, "art.rc"))
    return sorted(pictures)


def write_rc(names, path):
    """Resource script embedding the icon and every picture (not the previews)."""
    lines = ["// Generated by render.py: the wizard's pictures as RCDATA, named by file.",
             "MAINICON ICON \"setup.ico\""]
    lines += [f"{n.upper()} RCDATA \"{n}.png\"" for n in names]
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)))
    args = parser.parse_args()
    names = render_all(args.out)
    print(f"rendered {len(names)} pictures, 4 previews, setup.ico and art.rc into {args.out}")


if __name__ == "__main__":
    main()
