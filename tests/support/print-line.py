# Writes its one argument and a line end, as the programs under test end a
# line on standard error: LF, or CR LF with --crlf (Windows' text mode).
# The line end is written here, not in the RUN line, so that no version of
# lit turns an escape in a substitution into a line break of the script.
import sys

crlf = sys.argv[1] == "--crlf"
text = sys.argv[-1]
sys.stdout.buffer.write(text.encode("utf-8") + (b"\r\n" if crlf else b"\n"))
