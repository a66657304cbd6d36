"""Runs a command whose standard output is a pipe with no reader left.

Prints "signal=N" when the command was killed by a signal, else "status=N".
With --ignore-sigpipe the command starts with SIGPIPE ignored, so its writes
fail with EPIPE instead.
"""
import os
import signal
import subprocess
import sys

args = sys.argv[1:]
ignore = args[:1] == ["--ignore-sigpipe"]
if ignore:
    args = args[1:]
read_end, write_end = os.pipe()
os.close(read_end)


def child_setup():
    signal.signal(signal.SIGPIPE, signal.SIG_IGN if ignore else signal.SIG_DFL)


process = subprocess.run(args, stdout=write_end, preexec_fn=child_setup)
os.close(write_end)
if process.returncode < 0:
    print(f"signal={-process.returncode}")
else:
    print(f"status={process.returncode}")
