#!/usr/bin/env python3
"""The reply rewriting of app/Lookup done with CPython's str.replace, timed run by run.

Usage: lookup_python.py REPLY RESULT

Reads the reply (UTF-8) from REPLY, writes its rewritten text (UTF-8) to RESULT so that the caller
can compare it with its own, and prints the Python version. Then, for each line read from standard
input, it rewrites the reply once and prints how many nanoseconds that took.
"""
import platform
import sys
import time


def rewrite_reply(body):
    if "FileName" not in body:
        return "无效的提取码或地址不正确"
    text = body.strip(" ")
    text = text.replace("\\", "")
    text = text.partition("UrlKey")[0]
    for removed in ("DownloadUrl", ",", "[", "]", "{", "}", "Url", '"'):
        text = text.replace(removed, "")
    text = text.replace(":http://", "*真实下载地址:*http://")
    text = text.replace("*", "\r\n")
    return text[1:]


def main():
    reply_path, result_path = sys.argv[1:3]
    with open(reply_path, encoding="utf-8", newline="") as reply:
        body = reply.read()
    with open(result_path, "w", encoding="utf-8", newline="") as result:
        result.write(rewrite_reply(body))
    print(f"CPython {platform.python_version()}", flush=True)
    for _ in sys.stdin:
        start = time.perf_counter_ns()
        rewrite_reply(body)
        print(time.perf_counter_ns() - start, flush=True)


if __name__ == "__main__":
    main()
