"""canonicalize_lines: JSON Lines from lines or a file, record by record."""

import io
import itertools
import unittest

import quillex_canonical_json as qcj


class TrickleFile(io.RawIOBase):
    """A binary file that gives at most a few bytes a read, so that lines
    end inside blocks and blocks inside lines."""

    def __init__(self, data, step):
        self.data, self.step, self.position = data, step, 0

    def readable(self):
        return True

    def read(self, size=-1):
        block = self.data[self.position:self.position + min(self.step, size)]
        self.position += len(block)
        return block


RECORDS = b'{"b":1, "a":[1.0]}\r\n\n  \t\n["\xc3\xa9",1e21]\n"x"'
EXPECTED = [b'{"a":[1],"b":1}', b'["\xc3\xa9",1e+21]', b'"x"']


class LinesTest(unittest.TestCase):
    def test_records_from_lines_and_from_files(self):
        for given in [RECORDS.split(b"\n"), RECORDS.decode().splitlines(keepends=True),
                      io.BytesIO(RECORDS), TrickleFile(RECORDS, 3),
                      io.TextIOWrapper(io.BytesIO(RECORDS), newline="")]:
            with self.subTest(given=type(given).__name__):
                self.assertEqual(list(qcj.canonicalize_lines(given)), EXPECTED)

    def test_a_refused_record_is_placed_in_the_whole_input_and_ends_the_iteration(self):
        data = b'[1]\n\n{"a":1}\n  {"a":1,"a":2}\n[2]\n'
        for given in [io.BytesIO(data), TrickleFile(data, 5), data.split(b"\n")]:
            with self.subTest(given=type(given).__name__):
                records = qcj.canonicalize_lines(given)
                self.assertEqual([next(records), next(records)], [b"[1]", b'{"a":1}'])
                with self.assertRaises(qcj.CanonicalJsonError) as caught:
                    next(records)
                error = caught.exception
                self.assertEqual((error.kind, error.line, error.column, error.offset),
                                 ("duplicate_member_name", 4, 10, data.index(b'"a":2')))
                self.assertEqual(str(error), "4:10: duplicate member name")
                self.assertEqual(list(records), [])

    def test_records_come_one_at_a_time(self):
        endless = itertools.cycle([b'{"z":0,"y":[]}', b""])
        records = qcj.canonicalize_lines(endless)
        self.assertEqual(list(itertools.islice(records, 3)), [b'{"y":[],"z":0}'] * 3)

    def test_options_and_wrong_lines(self):
        self.assertEqual(list(qcj.canonicalize_lines([b"-0.0"], allow_negative_zero=True)), [b"0"])
        with self.assertRaises(qcj.CanonicalJsonError):
            list(qcj.canonicalize_lines([b"[[1]]"], max_depth=1))
        with self.assertRaises(TypeError):
            list(qcj.canonicalize_lines([1]))
        with self.assertRaises(TypeError):
            list(qcj.canonicalize_lines([b"1"], indent=1))


if __name__ == "__main__":
    unittest.main()
