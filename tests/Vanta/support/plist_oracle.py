#!/usr/bin/env python3
"""Reference reader and writer for the property-list tests, using the standard library.

  plist_oracle.py write xml|binary PATH   writes the sample value
  plist_oracle.py check PATH              exits 0 when PATH holds exactly the sample value
"""
import datetime
import json
import plistlib
import sys


def sample():
    return {
        "string": "plain",
        "unicode": "Grüße \u2603 \U0001F600 <&> \"q\" 'a'",
        "emptyString": "",
        "zero": 0,
        "negative": -42,
        "int64Min": -(2**63),
        "int64Max": 2**63 - 1,
        "uint64Max": 2**64 - 1,
        "real": 0.1,
        "negativeReal": -1.5e300,
        "date": datetime.datetime(2026, 1, 2, 3, 4, 5),
        "data": b"\x00\x01\xfe\xffhello",
        "emptyData": b"",
        "yes": True,
        "no": False,
        "nested": {"inner": [1, "two"], "emptyDict": {}, "emptyArray": []},
        "Ключ": "значение",
    }


def canonical(value):
    """A form that compares types strictly (True is not 1) and dictionaries as maps."""
    if isinstance(value, bool):
        return ["bool", value]
    if isinstance(value, int):
        return ["int", str(value)]
    if isinstance(value, float):
        return ["real", value.hex()]
    if isinstance(value, str):
        return ["string", value]
    if isinstance(value, (bytes, bytearray)):
        return ["data", bytes(value).hex()]
    if isinstance(value, datetime.datetime):
        return ["date", value.replace(tzinfo=None).isoformat()]
    if isinstance(value, list):
        return ["array", [canonical(v) for v in value]]
    if isinstance(value, dict):
        return ["dict", sorted([k, canonical(v)] for k, v in value.items())]
    return ["unknown", repr(value)]


def main():
    if sys.argv[1] == "write":
        fmt = plistlib.FMT_XML if sys.argv[2] == "xml" else plistlib.FMT_BINARY
        with open(sys.argv[3], "wb") as f:
            plistlib.dump(sample(), f, fmt=fmt, sort_keys=False)
        return 0
    with open(sys.argv[2], "rb") as f:
        loaded = plistlib.load(f)
    got, want = canonical(loaded), canonical(sample())
    if got != want:
        print(json.dumps(got, ensure_ascii=False), file=sys.stderr)
        print(json.dumps(want, ensure_ascii=False), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
