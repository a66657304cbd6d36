// Types of quillex-canonical-json: RFC 8785 canonical JSON from JavaScript
// values and from JSON text read strictly.

/** The options of every function; each limit is unlimited unless given. */
export interface CanonicalJsonOptions {
  /** Write negative zero as 0 instead of refusing it. Default false. */
  allowNegativeZero?: boolean;
  /**
   * Refuse an integer token beyond 2^53 - 1 in magnitude, which binary64
   * would change, instead of writing its nearest binary64 value. Text only:
   * a JavaScript number is binary64 already. Default false.
   */
  safeIntegers?: boolean;
  /** Length in bytes of the whole canonical text. */
  maxOutputBytes?: number | bigint;
  /** Depth of any value; the root has depth 1. */
  maxDepth?: number | bigint;
  /** Number of values visited, containers and scalars alike. */
  maxStructuralWork?: number | bigint;
  /** UTF-8 byte length of any one string or member name. */
  maxStringBytes?: number | bigint;
  /** Sum of the UTF-8 byte lengths of all strings and member names. */
  maxTotalStringBytes?: number | bigint;
  /** Element count of any one array. */
  maxArrayElements?: number | bigint;
  /** Member count of any one object. */
  maxObjectMembers?: number | bigint;
}

/** A fault's name, as the library gives it. */
export type CanonicalJsonErrorKind =
  | 'maximum_depth_exceeded' | 'structural_work_limit_exceeded' | 'string_byte_limit_exceeded'
  | 'total_string_byte_limit_exceeded' | 'array_element_limit_exceeded'
  | 'object_member_limit_exceeded' | 'canonical_output_byte_limit_exceeded'
  | 'negative_zero' | 'non_finite_number' | 'unsafe_integer'
  | 'invalid_utf8_lead_byte' | 'truncated_utf8_sequence' | 'invalid_utf8_continuation_byte'
  | 'invalid_unicode_scalar_value' | 'byte_order_mark' | 'unexpected_text_after_value'
  | 'unexpected_end_of_text' | 'trailing_comma' | 'expected_comma_or_brace'
  | 'expected_comma_or_bracket' | 'too_many_values' | 'duplicate_member_name'
  | 'expected_member_name' | 'expected_colon' | 'unexpected_character' | 'invalid_literal'
  | 'missing_digits' | 'leading_zero' | 'invalid_number' | 'number_out_of_range'
  | 'control_character' | 'lone_surrogate_escape' | 'invalid_escape_sequence'
  | 'invalid_unicode_escape' | (string & {});

/** A value or text that has no canonical text. */
export class CanonicalJsonError extends Error {
  readonly name: 'CanonicalJsonError';
  /** The fault's name, such as "duplicate_member_name". */
  readonly kind: CanonicalJsonErrorKind;
  /** The library's message, such as "duplicate member name". */
  readonly message: string;
  /** For text: the byte of the UTF-8 text where the fault is, from 0. */
  readonly offset?: number;
  /** For text: the fault's line, from 1. */
  readonly line?: number;
  /** For text: the fault's column in bytes, from 1. */
  readonly column?: number;
}

/**
 * The canonical text of a JavaScript value, read as JSON.stringify reads it;
 * undefined where JSON.stringify gives undefined (undefined, a function or a
 * symbol at the root). Throws CanonicalJsonError for NaN, infinities,
 * negative zero (unless allowed), lone surrogates and the limits; TypeError
 * for a BigInt and a cycle.
 */
export function canonicalize(value: unknown, options?: CanonicalJsonOptions): string | undefined;

/**
 * The canonical text of JSON text, read strictly (I-JSON): a string for a
 * string, a Buffer for a Buffer or Uint8Array. Throws CanonicalJsonError with
 * the fault's position; TypeError for what is not text.
 */
export function canonicalizeText(text: string, options?: CanonicalJsonOptions): string;
export function canonicalizeText(text: Uint8Array, options?: CanonicalJsonOptions): Buffer;
export function canonicalizeText(text: string | Uint8Array, options?: CanonicalJsonOptions): string | Buffer;

/** Whether the text is canonical JSON as it stands (one final LF allowed). */
export function isCanonical(text: string | Uint8Array): boolean;
