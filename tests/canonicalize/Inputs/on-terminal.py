# Runs COMMAND with standard error on a pseudo-terminal, as a user's
# terminal is, and prints what it wrote there.
# Usage: on-terminal.py COMMAND...
import os
import pty
import subprocess
import sys

main, secondary = pty.openpty()
process = subprocess.Popen(sys.argv[1:], stderr=secondary,
                           stdout=subprocess.DEVNULL)
os.close(secondary)
output = b""
while True:
    try:
        chunk = os.read(main, 4096)
    except OSError:
        break
    if not chunk:
        break
    output += chunk
process.wait()
sys.stdout.buffer.write(output)
