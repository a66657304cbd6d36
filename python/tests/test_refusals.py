"""What the module refuses, each case once, and what it must not refuse."""

import decimal
import json
import sys
import unittest

import quillex_canonical_json as qcj

from support import command_position


class ValueRefusalTest(unittest.TestCase):
    def test_types_without_json_form_raise_type_error_naming_the_type(self):
        for value, name in [({1, 2}, "set"), (b"x", "bytes"), (decimal.Decimal("1.5"), "Decimal"),
                            (object(), "object"), ({1: "a"}, "int"), ({None: 1}, "NoneType"),
                            ([1, {"a": 1j}], "complex")]:
            with self.subTest(value=value):
                with self.assertRaises(TypeError) as caught:
                    qcj.dumps(value)
                self.assertIn(name, str(caught.exception))

    def test_values_without_canonical_form_raise_canonical_json_error(self):
        for value, kind in [
                (float("nan"), "non_finite_number"), (float("inf"), "non_finite_number"),
                ([float("-inf")], "non_finite_number"), (-0.0, "negative_zero"),
                ({"a": [-0.0]}, "negative_zero"), ("a\ud800b", "invalid_unicode_scalar_value"),
                ({"\udc00": 1}, "invalid_unicode_scalar_value"),
                ("\U0001f600\udfff", "invalid_unicode_scalar_value"),
                # Two surrogates in a str are two code points, not a pair.
                ("\ud83d\ude00", "invalid_unicode_scalar_value"),
                ({"\u00e9\ud83d\ude00": 1}, "invalid_unicode_scalar_value"),
                (2**53, "unsafe_integer"), (-(2**53), "unsafe_integer"),
                (10**30, "unsafe_integer")]:
            with self.subTest(value=repr(value)[:40]):
                with self.assertRaises(qcj.CanonicalJsonError) as caught:
                    qcj.dumps(value)
                error = caught.exception
                self.assertIsInstance(error, ValueError)
                self.assertEqual(error.kind, kind)
                self.assertEqual(str(error), error.message)
                self.assertIsNone(error.offset)
                self.assertIsNone(error.line)

    def test_options_that_admit_a_value(self):
        for value, options, expected in [
                (-0.0, {"allow_negative_zero": True}, b"0"),
                ([2**53 - 1, -(2**53 - 1)], {}, b"[9007199254740991,-9007199254740991]"),
                (2**53 + 1, {"safe_integers": False}, b"9007199254740992"),
                (2**64, {"safe_integers": False}, b"18446744073709552000"),
                ([True, False, 1, 0], {}, b"[true,false,1,0]")]:
            with self.subTest(value=value, options=options):
                self.assertEqual(qcj.dumps(value, **options), expected)

    def test_integers_beyond_binary64_are_refused_even_when_unsafe_ones_are_admitted(self):
        for value in [10**400, -(10**5000)]:
            with self.assertRaises(qcj.CanonicalJsonError) as caught:
                qcj.dumps(value, safe_integers=False)
            self.assertEqual(caught.exception.kind, "number_out_of_range")
            with self.assertRaises(qcj.CanonicalJsonError) as caught:
                qcj.dumps(value)
            self.assertIn(caught.exception.kind, ("number_out_of_range", "unsafe_integer"))

    def test_limits(self):
        # Each limit at the value, then one below it.
        for value, options, kind in [
                ([[1]], {"max_depth": 3}, "maximum_depth_exceeded"),
                ([1, 2, 3], {"max_array_elements": 3}, "array_element_limit_exceeded"),
                ({"a": 1, "b": 2}, {"max_object_members": 2}, "object_member_limit_exceeded"),
                ("abcd", {"max_string_bytes": 4}, "string_byte_limit_exceeded"),
                (["ab", "cd"], {"max_total_string_bytes": 4}, "total_string_byte_limit_exceeded"),
                ([1, 2], {"max_structural_work": 3}, "structural_work_limit_exceeded"),
                ("abcd", {"max_output_bytes": 6}, "canonical_output_byte_limit_exceeded"),
                # Strings of each width of code point, counted in bytes of
                # their UTF-8 form, escapes in the output.
                ("\u00e9\u20ac\U0001f600", {"max_string_bytes": 9}, "string_byte_limit_exceeded"),
                (["\u00e9\u20ac", "\U0001f600"], {"max_total_string_bytes": 9},
                 "total_string_byte_limit_exceeded"),
                ({"\u00e9\n": "\u20ac\"", "\U0001f600\t": "\x01"}, {"max_output_bytes": 34},
                 "canonical_output_byte_limit_exceeded")]:
            with self.subTest(options=options):
                (name, limit), = options.items()
                self.assertTrue(qcj.dumps(value, **options))
                self.assertTrue(qcj.canonicalize(json.dumps(value), **options))
                with self.assertRaises(qcj.CanonicalJsonError) as caught:
                    qcj.dumps(value, **{name: limit - 1})
                self.assertEqual(caught.exception.kind, kind)
                with self.assertRaises(qcj.CanonicalJsonError) as caught:
                    qcj.canonicalize(json.dumps(value), **{name: limit - 1})
                self.assertEqual(caught.exception.kind, kind)

    def test_the_string_limit_is_held_before_a_surrogate_is_refused(self):
        # As in a text: "\u00e9\ud800" is 5 bytes in UTF-8 with the surrogate.
        for options, kind in [({"max_string_bytes": 4}, "string_byte_limit_exceeded"),
                              ({"max_string_bytes": 5}, "invalid_unicode_scalar_value")]:
            with self.subTest(options=options):
                with self.assertRaises(qcj.CanonicalJsonError) as caught:
                    qcj.dumps({"\u00e9\ud800": 1}, **options)
                self.assertEqual(caught.exception.kind, kind)

    def test_bad_options(self):
        for options, error in [({"max_depth": -1}, ValueError), ({"max_depth": "9"}, TypeError),
                               ({"max_depth": True}, TypeError), ({"indent": 2}, TypeError)]:
            with self.subTest(options=options):
                with self.assertRaises(error):
                    qcj.dumps([], **options)
                with self.assertRaises(error):
                    qcj.canonicalize(b"[]", **options)
        with self.assertRaises(TypeError):
            qcj.dumps()
        with self.assertRaises(TypeError):
            qcj.dumps([], [])

    def test_nesting_beyond_the_recursion_limit_is_an_error_not_a_crash(self):
        value = []
        for _ in range(sys.getrecursionlimit() + 10):
            value = [value]
        with self.assertRaises(RecursionError):
            qcj.dumps(value)
        self.assertEqual(qcj.dumps([[[]]]), b"[[[]]]")  # and the module still works

    def test_a_container_that_holds_itself(self):
        loop = []
        loop.append(loop)
        cycle = {"a": {}}
        cycle["a"]["b"] = cycle
        for value in (loop, cycle):
            with self.assertRaisesRegex(ValueError, "Circular reference"):
                qcj.dumps(value)

    def test_methods_of_subclasses_are_not_called(self):
        # The walk reads each container's own storage: a lying __len__, or
        # an items() that changes the dict while it is walked, never runs.
        class LyingList(list):
            def __len__(self):
                return 10**9

        class ChangingDict(dict):
            def items(self):
                self.clear()
                return []

            def __iter__(self):
                self["x"] = 1
                return iter(())

            def __len__(self):
                return -1

        class Name(str):
            def __str__(self):
                raise AssertionError("called")
            __hash__ = str.__hash__

        class Number(float):
            def __repr__(self):
                raise AssertionError("called")

        value = ChangingDict({Name("b"): LyingList([1, Number(0.5)]), "a": True})
        self.assertEqual(qcj.dumps(value), b'{"a":true,"b":[1,0.5]}')
        self.assertEqual(dict(value), {"b": [1, 0.5], "a": True})


class TextRefusalTest(unittest.TestCase):
    def test_refused_texts_carry_the_commands_position(self):
        for text in [b'{"a":1,\n  "a":2}', b'[1,2,]', b'\n\n  {"x": tru}', b'["\xc3\xa9", 01]',
                     b'["\xed\xa0\x80"]', b'{"a":"\\ud800"}', b'[1e400]', b'[-0]', b'[NaN]', b'',
                     b'\xef\xbb\xbf{}', b'{} {}', '{"\u00e9\U0001f600":1,\n"b":x}'.encode()]:
            with self.subTest(text=text):
                line, column, message = command_position(text)
                for given in (text, bytearray(text), memoryview(text)):
                    with self.assertRaises(qcj.CanonicalJsonError) as caught:
                        qcj.canonicalize(given)
                    error = caught.exception
                    self.assertEqual((error.line, error.column, error.message), (line, column, message))
                    self.assertEqual(str(error), f"{line}:{column}: {message}")
                    before = text[:error.offset]
                    self.assertEqual(error.line, before.count(b"\n") + 1)

    def test_a_str_is_counted_in_bytes_of_its_utf8_form(self):
        with self.assertRaises(qcj.CanonicalJsonError) as caught:
            qcj.canonicalize('["\u00e9\U0001f600",\n "\u20ac" x]')
        error = caught.exception
        self.assertEqual((error.offset, error.line, error.column), (18, 2, 8))

    def test_a_str_with_a_lone_surrogate_is_refused_where_it_stands(self):
        with self.assertRaises(qcj.CanonicalJsonError) as caught:
            qcj.canonicalize('["ab\ud800"]')
        self.assertEqual((caught.exception.kind, caught.exception.offset),
                         ("invalid_unicode_scalar_value", 4))
        self.assertFalse(qcj.is_canonical('"\udfff"'))

    def test_what_is_not_text_raises_type_error(self):
        for value in (None, 1, ["[]"], {"a": 1}):
            for function in (qcj.canonicalize, qcj.is_canonical):
                with self.subTest(value=value, function=function.__name__):
                    with self.assertRaisesRegex(TypeError, type(value).__name__):
                        function(value)

    def test_options_of_the_reader(self):
        self.assertEqual(qcj.canonicalize(b"[-0.0]", allow_negative_zero=True), b"[0]")
        self.assertEqual(qcj.canonicalize(b"[9007199254740993]"), b"[9007199254740992]")
        with self.assertRaises(qcj.CanonicalJsonError) as caught:
            qcj.canonicalize(b"[9007199254740993]", safe_integers=True)
        self.assertEqual(caught.exception.kind, "unsafe_integer")
        self.assertEqual(qcj.canonicalize(b"[9007199254740993.0]", safe_integers=True),
                         b"[9007199254740992]")

    def test_a_text_nested_a_million_deep_is_written(self):
        depth = 10**6
        text = b"[" * depth + b"]" * depth
        self.assertEqual(qcj.canonicalize(text), text)
        text = b'{"a":' * depth + b"1" + b"}" * depth
        self.assertEqual(qcj.canonicalize(text), text)


if __name__ == "__main__":
    unittest.main()
