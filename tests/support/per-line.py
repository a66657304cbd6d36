# The oracle of --lines: runs the single-text command (the arguments) on
# each record line of standard input, as a shell loop would, and writes each
# canonical text followed by LF. A line ends at LF, a CR before the LF is
# not part of the record, a last line without LF counts, and a line of
# spaces, tabs and CRs only is skipped.
import subprocess
import sys

data = sys.stdin.buffer.read()
lines = data.split(b"\n")
if lines and lines[-1] == b"":
    lines.pop()
for index, line in enumerate(lines):
    last = index == len(lines) - 1 and not data.endswith(b"\n")
    if not last and line.endswith(b"\r"):
        line = line[:-1]
    if line.strip(b" \t\r") == b"":
        continue
    result = subprocess.run(sys.argv[1:], input=line, stdout=subprocess.PIPE)
    if result.returncode != 0:
        sys.exit("line %d refused" % (index + 1))
    sys.stdout.buffer.write(result.stdout + b"\n")
