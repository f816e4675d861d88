#!/usr/bin/env python3
"""Writes the seed saves in corpus/player_data/ from the file layout, not from our writer.

Run it from anywhere; it replaces the seed files it names and leaves any others alone.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "corpus" / "player_data"

OUR_LIBRARY = "Juggle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
MEMBERS = ["starLevel", "ceaseCellSplitLevel", "destroyBallLevel", "multiplyerLevel", "highScore",
           "soundOnOff", "statsTapCounter", "statsStarCounter", "statsCeaseCellSplitCounter",
           "statsMultiplyCounter", "statsDestroyBallCounter", "statsCoinCounter", "adCountTracker",
           "GameCountTracker"]
BOOLEAN, CHAR, DECIMAL, DOUBLE, INT32, INT64 = 1, 3, 5, 6, 8, 9


def length_prefixed(text):
    data = text.encode("utf-8")
    size, prefix = len(data), bytearray()
    while True:
        group, size = size & 0x7F, size >> 7
        prefix.append(group | (0x80 if size else 0))
        if not size:
            return bytes(prefix) + data


def stream(members, library=OUR_LIBRARY):
    """members: (name, type code, value bytes) in file order."""
    out = bytearray(b"\x00" + struct.pack("<iiii", 1, -1, 1, 0))
    out += b"\x0c" + struct.pack("<i", 2) + length_prefixed(library)
    out += b"\x05" + struct.pack("<i", 1) + length_prefixed("PlayerData")
    out += struct.pack("<i", len(members))
    for name, _, _ in members:
        out += length_prefixed(name)
    out += bytes(len(members))
    out += bytes(code for _, code, _ in members)
    out += struct.pack("<i", 2)
    for _, _, value in members:
        out += value
    return bytes(out + b"\x0b")


def player(values):
    members = []
    for name in MEMBERS:
        value = values.get(name, 0)
        if name == "soundOnOff":
            members.append((name, BOOLEAN, b"\x01" if value else b"\x00"))
        else:
            members.append((name, INT32, struct.pack("<i", value)))
    return members


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    played = player({"starLevel": 3, "highScore": 123456, "soundOnOff": True, "statsTapCounter": 1000,
                     "adCountTracker": -1, "GameCountTracker": 65536})
    seeds = {
        "new_player.dat": stream(player({})),
        "played.dat": stream(played),
        "reordered_without_game_count.dat": stream(list(reversed(played[:-1]))),
        "other_library.dat": stream(played, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"),
        "unknown_members.dat": stream(played[:3] + [
            ("lastSeen", INT64, struct.pack("<q", 638000000000000000)),
            ("volume", DOUBLE, struct.pack("<d", 0.75)),
            ("grade", CHAR, "é".encode("utf-8")),
            ("price", DECIMAL, length_prefixed("12.50")),
        ] + played[3:]),
    }
    # Damage a save takes in the wild: the whole file but its end byte.
    seeds["missing_end_record.dat"] = seeds["played.dat"][:-1]
    for name, data in seeds.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
