#!/usr/bin/env python3
"""Writes the round icon buttons of the level screens (HUD, win and pause popups)
in the game's one button style: a raised disc with a white icon, in the normal,
pressed (sunk onto its edge) and disabled (grey) states.

Run from the repository root: python3 tools/art/make_round_buttons.py
"""
import os

FACES = {
    "blue": ("#7fa4ff", "#4f6fff", "#22307e"),
    "orange": ("#ffd66b", "#ff9f1c", "#b3560b"),
    "green": ("#7dffb0", "#22c46a", "#0f6b3a"),
    "grey": ("#9aa0b8", "#666d8c", "#3a3f57"),
}

# Icons drawn in a 120 x 120 box, white.
ICONS = {
    "pause": '<rect x="40" y="34" width="14" height="52" rx="4"/><rect x="66" y="34" width="14" height="52" rx="4"/>',
    "restart": '<path d="M60 30 A30 30 0 1 1 31.5 50.7" fill="none" stroke="#ffffff" stroke-width="11" stroke-linecap="round"/>'
               '<path d="M22 30 L48 34 L30 56 Z" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>',
    "next": '<path d="M36 36 L62 60 L36 84 Z" stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>'
            '<path d="M62 36 L88 60 L62 84 Z" stroke="#ffffff" stroke-width="6" stroke-linejoin="round"/>',
    "continue": '<path d="M46 34 L88 60 L46 86 Z" stroke="#ffffff" stroke-width="8" stroke-linejoin="round"/>',
    "levels": '<rect x="32" y="32" width="24" height="24" rx="5"/><rect x="64" y="32" width="24" height="24" rx="5"/>'
              '<rect x="32" y="64" width="24" height="24" rx="5"/><rect x="64" y="64" width="24" height="24" rx="5"/>',
    "share": '<circle cx="80" cy="36" r="11"/><circle cx="40" cy="60" r="11"/><circle cx="80" cy="84" r="11"/>'
             '<path d="M80 36 L40 60 L80 84" fill="none" stroke="#ffffff" stroke-width="7"/>',
    "close": '<path d="M40 40 L80 80 M80 40 L40 80" fill="none" stroke="#ffffff" stroke-width="13" stroke-linecap="round"/>',
    "ok": '<path d="M34 62 L52 80 L86 42" fill="none" stroke="#ffffff" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>',
    "tray_up": '<path d="M34 72 L60 46 L86 72" fill="none" stroke="#ffffff" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>',
    "tray_down": '<path d="M34 48 L60 74 L86 48" fill="none" stroke="#ffffff" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>',
    "edit": '<path d="M36 84 L40 68 L74 34 L86 46 L52 80 Z" stroke="#ffffff" stroke-width="5" stroke-linejoin="round"/>',
    "bulb": '<path d="M60 26 C44 26 36 38 36 50 C36 60 42 66 47 72 L47 80 L73 80 L73 72 C78 66 84 60 84 50 C84 38 76 26 60 26 Z" fill="#fff6b0" stroke="#ffffff" stroke-width="3"/>'
            '<rect x="48" y="84" width="24" height="6" rx="3"/><rect x="51" y="93" width="18" height="5" rx="2.5"/>'
            '<path d="M60 70 L60 52 M52 56 L60 48 L68 56" fill="none" stroke="#e0a000" stroke-width="4" stroke-linecap="round"/>',
    "freez": '<path d="M60 26 L60 94 M30.6 43 L89.4 77 M30.6 77 L89.4 43" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>'
             '<path d="M50 30 L60 40 L70 30 M50 90 L60 80 L70 90" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>',
}

# (file stem, icon, face, size in design units)
BUTTONS = [
    ("ui/pause", "pause", "blue", 96),
    ("ui/restart", "restart", "blue", 96),
    ("ui/next", "next", "orange", 120),
    ("ui/continue", "continue", "orange", 120),
    ("ui/levels", "levels", "blue", 110),
    ("ui/share", "share", "blue", 110),
    ("ui/close", "close", "blue", 96),
    ("ui/ok", "ok", "green", 120),
    ("ui/tray_up", "tray_up", "blue", 84),
    ("ui/tray_down", "tray_down", "blue", 84),
    ("ui/edit", "edit", "blue", 110),
    ("Buttons/bulb", "bulb", "orange", 100),
    ("Buttons/freez", "freez", "blue", 100),
]


def svg(icon, face, size, state):
    top, bottom, edge = FACES["grey" if state == "disabled" else face]
    sink = 6 if state == "pressed" else 0
    shine = "0.25" if state == "disabled" else "0.6"
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 120 120">
<defs><linearGradient id="f" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>
<radialGradient id="s" cx="50%" cy="15%" r="60%"><stop offset="0" stop-color="#ffffff" stop-opacity="{shine}"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>
<circle cx="60" cy="66" r="54" fill="{edge}"/>
<circle cx="60" cy="{60 + sink}" r="54" fill="url(#f)" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3"/>
<ellipse cx="60" cy="{35.7 + sink}" rx="37.8" ry="20.5" fill="url(#s)"/>
<g transform="translate(0 {sink})" fill="#ffffff" opacity="{0.55 if state == "disabled" else 1}">{ICONS[icon]}</g>
</svg>
'''


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art")
    for stem, icon, face, size in BUTTONS:
        for state in ("normal", "pressed", "disabled"):
            path = os.path.join(root, f"{stem}_{state}.svg")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                out.write(svg(icon, face, size, state))


if __name__ == "__main__":
    main()
