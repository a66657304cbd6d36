"""canonicalize and is_canonical on text given in each form."""

import unittest

import quillex_canonical_json as qcj


class TextTest(unittest.TestCase):
    def test_every_form_of_text_gives_the_same_bytes(self):
        text = '{"\u20ac":[1E2,0.50,"\\u00e9\\/"],"a":{}}'
        expected = '{"a":{},"\u20ac":[100,0.5,"\u00e9/"]}'.encode()
        for given in (text, text.encode(), bytearray(text.encode()),
                      memoryview(text.encode()), memoryview(b" " + text.encode())[1:]):
            with self.subTest(given=type(given).__name__):
                self.assertEqual(qcj.canonicalize(given), expected)
                self.assertFalse(qcj.is_canonical(given))
                self.assertTrue(qcj.is_canonical(expected))

    def test_is_canonical_judges_as_check_does(self):
        for text, canonical in [(b'{"a":1}', True), (b'{"a":1}\n', True), (b'{"a":1}\n\n', False),
                                (b'{"a":1}\r\n', False), (b' {"a":1}', False), (b'{"a":1.0}', False),
                                (b'{"b":1,"a":2}', False), (b'{"a":1,"a":1}', False), (b"", False),
                                ('"\u00e9"', True), ('"\\u00e9"', False)]:
            with self.subTest(text=text):
                self.assertIs(qcj.is_canonical(text), canonical)

    def test_a_large_text_from_a_buffer_that_changes_later(self):
        # A mutable buffer is copied before the GIL is released.
        data = bytearray(b"[" + b"1," * 50000 + b"2]")
        self.assertEqual(qcj.canonicalize(data), bytes(data))
        self.assertEqual(qcj.canonicalize(memoryview(data)), bytes(data))


    def test_large_texts_shorter_as_long_and_longer_than_their_canonical_text(self):
        # From 16 KiB on, the text is read first and the result made at the
        # size read, then written: shorter, as long and longer than the text.
        count = 20000
        for text, expected in [(b"[" + b"1.0, " * count + b"1]", b"[" + b"1," * count + b"1]"),
                               (b"[" + b"1," * count + b"1]", b"[" + b"1," * count + b"1]"),
                               (b"[" + b"1e21," * count + b"1]", b"[" + b"1e+21," * count + b"1]")]:
            with self.subTest(text=text[:12]):
                for given in (text, bytearray(text), text.decode()):
                    self.assertEqual(qcj.canonicalize(given), expected)
        # A refusal is placed as in a small text of the same shape.
        refusals = []
        for size in (10, count):
            with self.assertRaises(qcj.CanonicalJsonError) as caught:
                qcj.canonicalize(b"[" + b"1," * size + b"01]")
            refusals.append((caught.exception.kind, caught.exception.offset - 2 * size))
        self.assertEqual(refusals[0], refusals[1])


if __name__ == "__main__":
    unittest.main()
