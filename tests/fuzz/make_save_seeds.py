#!/usr/bin/env python3
"""Writes save files of every size class into the save fuzzer's corpus: a new
player, a finished game, a player with many created levels (two sizes), and a
new player's encrypted file as kelvora-cli writes it.
Usage: tests/fuzz/make_save_seeds.py build/debug/kelvora-cli"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "fuzz_save_file")
DEVICE = "fuzz-device"


def new_player():
    return {"__v__": 1, "sounds": True, "vibration": True, "active_level": "0",
            "active_levels_group": "0", "accomplished_levels": {}, "unlocked_groups": [],
            "balance": 0, "spaceship_in_use": "1", "owned_spaceships": ["1"],
            "super_items": {"bulb": {"name": "Hint", "thumb": "bulb-thumb", "file": "bulb",
                                     "qte": 3}},
            "last_time_rate_us_popup_shown": 0, "last_edited_level_id": "",
            "created_levels": {}}


def finished_game():
    s = new_player()
    s["accomplished_levels"] = {g: {str(l): {"stars_number": 3.0} for l in range(25)}
                                for g in ("0", "1", "2")}
    s["unlocked_groups"] = ["1", "2"]
    s["active_levels_group"], s["active_level"] = "2", "24"
    s["balance"] = 18235.0
    s["owned_spaceships"] = ["1", "2", "3", "4", "5"]
    s["spaceship_in_use"] = "5"
    s["super_items"]["freez"] = {"name": "Freez", "thumb": "freez-thumb", "file": "freez",
                                 "qte": 4.0}
    s["last_time_rate_us_popup_shown"] = -1
    return s


def created_level(n):
    items = [{"item_type": 0, "x": 100.0, "y": 1100.0, "rotation": 0.0, "name": "Player"},
             {"item_type": 1, "x": 600.0, "y": 150.0, "rotation": 0.0, "name": "Planet",
              "mass": 20.0 + n % 7}]
    for i in range(n % 6):
        items.append({"item_type": 2, "x": 150.0 + 80 * i, "y": 500.0 + 30 * i, "rotation": 0.0,
                      "name": "BH%d" % i, "mass": 40.0 + i, "anti_matter": i % 2 == 1})
    items.append({"item_type": 3, "x": 360.0, "y": 700.0, "rotation": 0.5, "name": "OB",
                  "system_type": 1 + n % 2, "b": 90, "velocity_multiplier": 10.0,
                  "revolving_direction": 1 if n % 2 else -1,
                  "children": [{"item_type": 2, "x": 0.0, "y": 0.0, "rotation": 0.0,
                                "name": "BH", "mass": 100.0, "anti_matter": False}]})
    return {"__v__": 0, "id": "level-%04d" % n, "name": "12-30-2026 %02d:%02d" % (n // 60 % 24,
                                                                              n % 60),
            "items": items, "all_is_well": True}


def with_created_levels(count):
    s = finished_game()
    s["created_levels"] = {created_level(n)["id"]: created_level(n) for n in range(count)}
    s["last_edited_level_id"] = "level-%04d" % (count - 1)
    return s


def write(name, record):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(json.dumps(record, separators=(",", ":")) + "\n")


def write_encrypted(cli, name):
    """A new player's encrypted file exactly as the tool writes it (production key cost).
    The fuzzer seals every input itself too, so the plain seeds reach the decrypted path."""
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([cli, "save", "touch", "--data-dir", d, "--encrypted", "--device-id",
                        DEVICE], check=True, stderr=subprocess.DEVNULL)
        with open(os.path.join(d, "snapshot.save"), "rb") as f:
            data = f.read()
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    write("new_player.json", new_player())
    write("finished_game.json", finished_game())
    write("created_levels_40.json", with_created_levels(40))
    write("created_levels_400.json", with_created_levels(400))
    if len(sys.argv) > 1:
        write_encrypted(sys.argv[1], "new_player_encrypted.bin")
