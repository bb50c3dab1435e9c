#!/usr/bin/env python3
"""The two readings of a reply in app/ done by CPython, timed run by run.

Usage: lookup_python.py MODE REPLY RESULT

MODE json reads the reply with json.loads and lays its download addresses out as app/ does; MODE
chain rewrites it with the chain of str.replace of app/Lookup. Reads the reply (UTF-8) from REPLY,
writes the result text (UTF-8) to RESULT so that the caller can compare it with its own, and prints
the Python version. Then, for each line read from standard input, it reads the reply once and prints
how many nanoseconds that took.
"""
import json
import platform
import re
import sys
import time
from urllib.parse import urlsplit

INVALID_CODE = "无效的提取码或地址不正确"
LABEL = "真实下载地址:"
BLANK_OR_CONTROL = re.compile(r"[\s\x00-\x1f\x7f-\x9f]")


def rewrite_reply(body):
    if "FileName" not in body:
        return INVALID_CODE
    text = body.strip(" ")
    text = text.replace("\\", "")
    text = text.partition("UrlKey")[0]
    for removed in ("DownloadUrl", ",", "[", "]", "{", "}", "Url", '"'):
        text = text.replace(removed, "")
    for scheme in ("http://", "https://"):
        text = text.replace(":" + scheme, f"*{LABEL}*{scheme}")
    text = text.replace("*", "\r\n")
    return text[1:]


def is_download_address(text):
    return (
        text.startswith(("http://", "https://"))
        and not BLANK_OR_CONTROL.search(text)
        and bool(urlsplit(text).hostname)
    )


def address_of(entry):
    return entry.get("Url") if isinstance(entry, dict) else entry


# Without the message for a reply without addresses: it is timed only on replies that have some.
def read_json_reply(body):
    if "FileName" not in body:
        return INVALID_CODE
    entries = map(address_of, json.loads(body)["DownloadUrl"])
    addresses = [a for a in entries if isinstance(a, str) and is_download_address(a)]
    return "".join(f"\r\n{LABEL}\r\n{address}" for address in addresses)


READERS = {"json": read_json_reply, "chain": rewrite_reply}


def main():
    mode, reply_path, result_path = sys.argv[1:4]
    read = READERS[mode]
    with open(reply_path, encoding="utf-8", newline="") as reply:
        body = reply.read()
    with open(result_path, "w", encoding="utf-8", newline="") as result:
        result.write(read(body))
    print(f"CPython {platform.python_version()}", flush=True)
    for _ in sys.stdin:
        start = time.perf_counter_ns()
        read(body)
        print(time.perf_counter_ns() - start, flush=True)


if __name__ == "__main__":
    main()
