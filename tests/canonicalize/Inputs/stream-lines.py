# Feeds the command's standard input one line at a time, as `tail -f`
# does, and waits for each record's output line before it writes the next:
# a command that holds its output until more input comes, or until the end,
# never answers. Prints each output line; exit status 1 on a wait of more
# than 20 seconds.
# Usage: stream-lines.py LINE... -- COMMAND...
import os
import select
import subprocess
import sys

split = sys.argv.index("--")
lines, command = sys.argv[1:split], sys.argv[split + 1:]
process = subprocess.Popen(command, stdin=subprocess.PIPE,
                           stdout=subprocess.PIPE)
for line in lines:
    process.stdin.write(line.encode() + b"\n")
    process.stdin.flush()
    answer = b""
    while not answer.endswith(b"\n"):
        ready, _, _ = select.select([process.stdout], [], [], 20)
        if not ready:
            process.kill()
            sys.exit("no output for %r within 20 seconds" % line)
        chunk = os.read(process.stdout.fileno(), 65536)
        if not chunk:
            sys.exit("the command ended early")
        answer += chunk
    sys.stdout.write(answer.decode())
process.stdin.close()
sys.exit(process.wait())
