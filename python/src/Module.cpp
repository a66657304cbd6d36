//===- python/src/Module.cpp - The Python module quillex_canonical_json ---===//
//
// The binding's edge: Python values and errors in, the library's roads
// called through CanonicalJsonBridge.h (which keeps LLVM out of this file,
// compiled with the RTTI that pybind11 needs), bytes and exceptions out.
//
// pybind11 makes the module and the JSON Lines worker. The three calls that
// run per document (canonicalize, dumps, is_canonical) are CPython
// vectorcall functions: at 0.1-0.3 us a call on small texts, a generic
// argument layer would be most of the cost.
//
//===----------------------------------------------------------------------===//

#include "CanonicalJsonBridge.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace py = pybind11;
using namespace qxlower::python;

/// quillex_canonical_json.CanonicalJsonError, made when the module is.
static PyObject *ErrorType = nullptr;

/// Texts from this size on are read with the GIL released: below it,
/// releasing and taking the GIL again costs more than the work.
static constexpr size_t ReleaseFrom = 16 << 10;
/// A thread keeps its canonicalizer for texts below this size, and with it
/// the room of the last one (its nodes up to 32 MiB, a copy of a mutable
/// text, the output of is_canonical), so that a call of a like size touches
/// no fresh page: fresh pages cost a page fault each, which threads wait on
/// each other for. A larger text gets a canonicalizer of its own, freed
/// with the call.
static constexpr size_t KeepRoomBelow = size_t(32) << 20;

//===----------------------------------------------------------------------===//
// Errors
//===----------------------------------------------------------------------===//

static bool setAttribute(PyObject *Object, const char *Name, PyObject *Value) {
  if (!Value)
    return false;
  int Status = PyObject_SetAttrString(Object, Name, Value);
  Py_DECREF(Value);
  return Status == 0;
}

/// Raises CanonicalJsonError for \p Refusal; returns nullptr.
static PyObject *raiseFault(const Fault &Refusal) {
  std::string Text = Refusal.message;
  if (Refusal.positioned)
    Text = std::to_string(Refusal.line) + ":" + std::to_string(Refusal.column) +
           ": " + Refusal.message;
  PyObject *Message =
      PyUnicode_FromStringAndSize(Text.data(), Py_ssize_t(Text.size()));
  if (!Message)
    return nullptr;
  PyObject *Error = PyObject_CallOneArg(ErrorType, Message);
  Py_DECREF(Message);
  if (!Error)
    return nullptr;
  bool Ok =
      setAttribute(Error, "kind",
                   PyUnicode_FromStringAndSize(
                       Refusal.kind.data(), Py_ssize_t(Refusal.kind.size()))) &&
      setAttribute(
          Error, "message",
          PyUnicode_FromStringAndSize(Refusal.message.data(),
                                      Py_ssize_t(Refusal.message.size())));
  if (Ok && Refusal.positioned)
    Ok = setAttribute(Error, "offset",
                      PyLong_FromUnsignedLongLong(Refusal.offset)) &&
         setAttribute(Error, "line",
                      PyLong_FromUnsignedLongLong(Refusal.line)) &&
         setAttribute(Error, "column",
                      PyLong_FromUnsignedLongLong(Refusal.column));
  if (Ok)
    PyErr_SetObject(ErrorType, Error);
  Py_DECREF(Error);
  return nullptr;
}

//===----------------------------------------------------------------------===//
// Options
//===----------------------------------------------------------------------===//

/// Reads a limit: None is unlimited, else an int from 0 up.
static bool readLimit(PyObject *Value, uint64_t &Limit, const char *Name) {
  if (Value == Py_None) {
    Limit = UINT64_MAX;
    return true;
  }
  if (!PyLong_Check(Value) || PyBool_Check(Value)) {
    PyErr_Format(PyExc_TypeError, "%s must be an int or None, not %.100s", Name,
                 Py_TYPE(Value)->tp_name);
    return false;
  }
  unsigned long long Number = PyLong_AsUnsignedLongLong(Value);
  if (Number == (unsigned long long)-1 && PyErr_Occurred()) {
    PyErr_Clear();
    if (_PyLong_Sign(Value) < 0) {
      PyErr_Format(PyExc_ValueError, "%s must not be negative", Name);
      return false;
    }
    Number = UINT64_MAX; // Beyond 64 bits: as good as unlimited.
  }
  Limit = Number;
  return true;
}

/// Sets the option named \p Name of \p Function to \p Value.
static bool setOption(Settings &S, PyObject *Name, PyObject *Value,
                      const char *Function) {
  struct LimitOption {
    const char *name;
    uint64_t Settings::*field;
  };
  static const LimitOption Limits[] = {
      {"max_output_bytes", &Settings::maxOutputBytes},
      {"max_depth", &Settings::maxDepth},
      {"max_structural_work", &Settings::maxStructuralWork},
      {"max_string_bytes", &Settings::maxStringBytes},
      {"max_total_string_bytes", &Settings::maxTotalStringBytes},
      {"max_array_elements", &Settings::maxArrayElements},
      {"max_object_members", &Settings::maxObjectMembers},
  };
  const char *Text = PyUnicode_Check(Name) ? PyUnicode_AsUTF8(Name) : nullptr;
  if (!Text) {
    PyErr_Clear();
    PyErr_Format(PyExc_TypeError, "%s() keywords must be strings", Function);
    return false;
  }
  for (const LimitOption &Option : Limits)
    if (std::strcmp(Text, Option.name) == 0)
      return readLimit(Value, S.*Option.field, Option.name);
  bool *Flag = nullptr;
  if (std::strcmp(Text, "allow_negative_zero") == 0)
    Flag = &S.allowNegativeZero;
  else if (std::strcmp(Text, "safe_integers") == 0)
    Flag = &S.safeIntegers;
  if (!Flag) {
    PyErr_Format(PyExc_TypeError,
                 "%s() got an unexpected keyword argument '%s'", Function,
                 Text);
    return false;
  }
  int Truth = PyObject_IsTrue(Value);
  if (Truth < 0)
    return false;
  *Flag = Truth == 1;
  return true;
}

/// Reads the arguments of a fast call: \p Args holds \p Count
/// positional ones (exactly one is taken), then the keywords' values.
static bool readCall(const char *Function, PyObject *const *Args,
                     Py_ssize_t Count, PyObject *Names, Settings &S) {
  if (Count != 1) {
    PyErr_Format(PyExc_TypeError,
                 "%s() takes exactly 1 positional argument (%zd given)",
                 Function, Count);
    return false;
  }
  if (!Names)
    return true;
  Py_ssize_t Keywords = PyTuple_GET_SIZE(Names);
  for (Py_ssize_t I = 0; I < Keywords; ++I)
    if (!setOption(S, PyTuple_GET_ITEM(Names, I), Args[Count + I], Function))
      return false;
  return true;
}

/// Reads a dict of keyword arguments.
static bool readKeywords(const char *Function, PyObject *Keywords,
                         Settings &S) {
  if (!Keywords)
    return true;
  PyObject *Name, *Value;
  Py_ssize_t Position = 0;
  while (PyDict_Next(Keywords, &Position, &Name, &Value))
    if (!setOption(S, Name, Value, Function))
      return false;
  return true;
}

//===----------------------------------------------------------------------===//
// Text in
//===----------------------------------------------------------------------===//

/// A JSON text given as bytes, a buffer or a str, viewed as UTF-8 bytes.
class TextArgument {
public:
  ~TextArgument() {
    if (HasBuffer)
      PyBuffer_Release(&Buffer);
    Py_XDECREF(Encoded);
  }

  /// Views \p Object, or fails with TypeError for what is not text. A str
  /// with a lone surrogate, which has no UTF-8 form, is viewed as the bytes
  /// that UTF-8 would give the surrogate (ED A0 80 for U+D800): the reader
  /// refuses them where they stand, as it would in a file.
  bool view(PyObject *Object, const char *Function) {
    if (PyBytes_Check(Object)) {
      Text = std::string_view(PyBytes_AS_STRING(Object),
                              size_t(PyBytes_GET_SIZE(Object)));
      return true;
    }
    if (PyUnicode_Check(Object)) {
      Py_ssize_t Size;
      const char *Data = PyUnicode_AsUTF8AndSize(Object, &Size);
      if (Data) {
        Text = std::string_view(Data, size_t(Size));
        return true;
      }
      if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError))
        return false;
      PyErr_Clear();
      Encoded = PyUnicode_AsEncodedString(Object, "utf-8", "surrogatepass");
      if (!Encoded)
        return false;
      Text = std::string_view(PyBytes_AS_STRING(Encoded),
                              size_t(PyBytes_GET_SIZE(Encoded)));
      return true;
    }
    if (PyObject_CheckBuffer(Object)) {
      if (PyObject_GetBuffer(Object, &Buffer, PyBUF_SIMPLE) != 0)
        return false;
      HasBuffer = true;
      Mutable = !Buffer.readonly;
      Text = std::string_view(static_cast<const char *>(Buffer.buf),
                              size_t(Buffer.len));
      return true;
    }
    PyErr_Format(PyExc_TypeError,
                 "%s() argument must be bytes, bytearray, memoryview or "
                 "str, not %.100s",
                 Function, Py_TYPE(Object)->tp_name);
    return false;
  }

  /// The text, copied first if another thread could change it while the
  /// GIL is released: into the thread's kept copy below KeepRoomBelow, so
  /// that a call does not wait, holding the GIL, for fresh memory's page
  /// faults; into one of its own, freed with the call, above.
  std::string_view stable() {
    if (!Mutable)
      return Text;
    thread_local std::string Kept;
    std::string &Into = Text.size() < KeepRoomBelow ? Kept : Copy;
    Into.assign(Text.data(), Text.size());
    return Into;
  }

  std::string_view Text;

private:
  PyObject *Encoded = nullptr;
  Py_buffer Buffer;
  bool HasBuffer = false;
  bool Mutable = false;
  std::string Copy;
};

/// The canonicalizer of a thread for texts of a small or middling size,
/// kept from call to call while its settings stay the same.
static TextCanonicalizer &threadCanonicalizer(const Settings &S) {
  thread_local std::unique_ptr<TextCanonicalizer> Kept;
  if (!Kept || !(Kept->settings() == S))
    Kept = std::make_unique<TextCanonicalizer>(S);
  return *Kept;
}

/// The canonicalizer for \p Text: the thread's own, whose room is kept, for
/// a text below KeepRoomBelow; else one of its own, kept in \p Own, so that
/// a large text's room is not held after the call.
static TextCanonicalizer *
canonicalizerFor(std::string_view Text, const Settings &S,
                 std::unique_ptr<TextCanonicalizer> &Own) {
  if (Text.size() < KeepRoomBelow)
    return &threadCanonicalizer(S);
  Own = std::make_unique<TextCanonicalizer>(S);
  return Own.get();
}

static PyObject *pyCanonicalize(PyObject *, PyObject *const *Args,
                                Py_ssize_t Positional, PyObject *Names) {
  Settings S;
  if (!readCall("canonicalize", Args, Positional, Names, S))
    return nullptr;
  TextArgument Text;
  if (!Text.view(Args[0], "canonicalize"))
    return nullptr;
  std::string_view Out;
  Fault Refusal;
  std::unique_ptr<TextCanonicalizer> Own;
  if (Text.Text.size() < ReleaseFrom) {
    TextCanonicalizer *Canonicalizer = canonicalizerFor(Text.Text, S, Own);
    if (!Canonicalizer->canonicalize(Text.Text, Out, Refusal))
      return raiseFault(Refusal);
    return PyBytes_FromStringAndSize(Out.data(), Py_ssize_t(Out.size()));
  }
  // A large text: read without the GIL; the result made with it, of the
  // exact size (a size the allocator has just had back from the last
  // result, whose pages it hands out again mapped, so that a steady stream
  // of calls takes no fresh page); written into without it. Nothing between
  // the two steps runs Python code (a bytes object is not tracked by the
  // collector), so no other call on this thread comes between them.
  TextCanonicalizer *Canonicalizer = canonicalizerFor(Text.Text, S, Own);
  std::string_view Stable = Text.stable();
  size_t Length = 0;
  PyThreadState *Released = PyEval_SaveThread();
  bool Ok = Canonicalizer->read(Stable, Length, Refusal);
  PyEval_RestoreThread(Released);
  if (!Ok)
    return raiseFault(Refusal);
  PyObject *Result = PyBytes_FromStringAndSize(nullptr, Py_ssize_t(Length));
  if (!Result)
    return nullptr;
  char *Room = PyBytes_AS_STRING(Result);
  Py_BEGIN_ALLOW_THREADS Canonicalizer->write(Room);
  Py_END_ALLOW_THREADS return Result;
}

static PyObject *pyIsCanonical(PyObject *, PyObject *const *Args,
                               Py_ssize_t Positional, PyObject *Names) {
  Settings S;
  if (!readCall("is_canonical", Args, Positional, Names, S))
    return nullptr;
  TextArgument Text;
  if (!Text.view(Args[0], "is_canonical"))
    return nullptr;
  std::unique_ptr<TextCanonicalizer> Own;
  TextCanonicalizer *Canonicalizer = canonicalizerFor(Text.Text, S, Own);
  bool Canonical;
  if (Text.Text.size() < ReleaseFrom) {
    Canonical = Canonicalizer->isCanonical(Text.Text);
  } else {
    std::string_view Stable = Text.stable();
    Py_BEGIN_ALLOW_THREADS Canonical = Canonicalizer->isCanonical(Stable);
    Py_END_ALLOW_THREADS
  }
  return PyBool_FromLong(Canonical);
}

//===----------------------------------------------------------------------===//
// Values in
//===----------------------------------------------------------------------===//

namespace {

/// Walks a Python value into a ValueBuilder, without recursion: one frame
/// a container, which holds a reference to it. Nothing here runs Python
/// code, so a container cannot change under the walk except by a finalizer
/// that an allocation lets the collector run; a dict's size is checked at
/// every step all the same, and a list's length read at every element.
class ValueWalk {
public:
  explicit ValueWalk(ValueBuilder &B) : builder(B) {}
  ~ValueWalk() {
    for (Frame &F : frames)
      Py_DECREF(F.container);
  }

  /// Feeds \p Root. False with a Python exception set, or with none when
  /// the builder refused (its fault() tells why).
  bool walk(PyObject *Root);

private:
  struct Frame {
    PyObject *container;
    Py_ssize_t position;
    Py_ssize_t size;
    bool isDict;
  };

  bool value(PyObject *Value);
  bool open(PyObject *Container, bool IsDict);
  bool text(PyObject *Text, bool IsName);
  bool integer(PyObject *Value);
  bool tooDeep();

  ValueBuilder &builder;
  std::vector<Frame> frames;
};

} // namespace

bool ValueWalk::walk(PyObject *Root) {
  if (!value(Root))
    return false;
  while (!frames.empty()) {
    Frame &Top = frames.back();
    PyObject *Next;
    if (Top.isDict) {
      if (PyDict_GET_SIZE(Top.container) != Top.size) {
        PyErr_SetString(PyExc_RuntimeError,
                        "dictionary changed size during iteration");
        return false;
      }
      PyObject *Name;
      if (!PyDict_Next(Top.container, &Top.position, &Name, &Next)) {
        Py_DECREF(Top.container);
        frames.pop_back();
        if (!builder.endObject())
          return false;
        continue;
      }
      if (!PyUnicode_Check(Name)) {
        PyErr_Format(PyExc_TypeError, "keys must be str, not %.100s",
                     Py_TYPE(Name)->tp_name);
        return false;
      }
      if (!text(Name, /*IsName=*/true))
        return false;
    } else {
      // A list's length is read again at each element; a tuple's is fixed.
      if (Top.position >= PySequence_Fast_GET_SIZE(Top.container)) {
        Py_DECREF(Top.container);
        frames.pop_back();
        if (!builder.endArray())
          return false;
        continue;
      }
      Next = PySequence_Fast_GET_ITEM(Top.container, Top.position);
      ++Top.position;
    }
    if (!value(Next))
      return false;
  }
  return true;
}

bool ValueWalk::value(PyObject *Value) {
  if (Value == Py_None)
    return builder.null();
  if (Value == Py_True)
    return builder.boolean(true);
  if (Value == Py_False)
    return builder.boolean(false);
  if (PyUnicode_Check(Value))
    return text(Value, /*IsName=*/false);
  if (PyLong_Check(Value))
    return integer(Value);
  if (PyFloat_Check(Value))
    return builder.number(PyFloat_AS_DOUBLE(Value));
  if (PyDict_Check(Value))
    return open(Value, /*IsDict=*/true);
  if (PyList_Check(Value) || PyTuple_Check(Value))
    return open(Value, /*IsDict=*/false);
  PyErr_Format(PyExc_TypeError,
               "Object of type %.100s is not JSON serializable",
               Py_TYPE(Value)->tp_name);
  return false;
}

bool ValueWalk::open(PyObject *Container, bool IsDict) {
  if (frames.size() >= size_t(Py_GetRecursionLimit()))
    return tooDeep();
  Py_INCREF(Container);
  frames.push_back(
      {Container, 0, IsDict ? PyDict_GET_SIZE(Container) : 0, IsDict});
  return IsDict ? builder.beginObject() : builder.beginArray();
}

/// Refuses a value nested deeper than the interpreter's recursion limit:
/// ValueError for a container that holds itself, as json.dumps says it,
/// else RecursionError.
bool ValueWalk::tooDeep() {
  for (size_t I = 0; I < frames.size(); ++I)
    for (size_t J = I + 1; J < frames.size(); ++J)
      if (frames[I].container == frames[J].container) {
        PyErr_SetString(PyExc_ValueError, "Circular reference detected");
        return false;
      }
  PyErr_SetString(PyExc_RecursionError,
                  "maximum recursion depth exceeded while canonicalizing a "
                  "Python object");
  return false;
}

bool ValueWalk::text(PyObject *Text, bool IsName) {
  size_t Length = size_t(PyUnicode_GET_LENGTH(Text));
  const void *Data = PyUnicode_DATA(Text);
  if (PyUnicode_IS_ASCII(Text)) {
    // ASCII is its own UTF-8.
    std::string_view Ascii(static_cast<const char *>(Data), Length);
    return IsName ? builder.memberName(Ascii) : builder.string(Ascii);
  }
  // Other strings go as their code points, which the library writes as
  // UTF-8, refusing a surrogate (a str may hold one alone).
  switch (PyUnicode_KIND(Text)) {
  case PyUnicode_1BYTE_KIND: {
    const auto *Points = static_cast<const Py_UCS1 *>(Data);
    return IsName ? builder.memberNameOfCodePoints(Points, Length)
                  : builder.stringOfCodePoints(Points, Length);
  }
  case PyUnicode_2BYTE_KIND: {
    const auto *Points = static_cast<const Py_UCS2 *>(Data);
    return IsName ? builder.memberNameOfCodePoints(Points, Length)
                  : builder.stringOfCodePoints(Points, Length);
  }
  default: {
    const auto *Points = static_cast<const Py_UCS4 *>(Data);
    return IsName ? builder.memberNameOfCodePoints(Points, Length)
                  : builder.stringOfCodePoints(Points, Length);
  }
  }
}

bool ValueWalk::integer(PyObject *Value) {
  int Overflow;
  long long Small = PyLong_AsLongLongAndOverflow(Value, &Overflow);
  if (!Overflow) {
    if (Small == -1 && PyErr_Occurred())
      return false;
    return builder.integer(Small);
  }
  // Beyond 64 bits: the library reads the digits as the reader reads an
  // integer token. Beyond 2^1100 every integer is as far out of binary64's
  // range as 10^400, which stands in for it (its digits could exceed
  // Python's limit on int-to-str conversion).
  if (_PyLong_NumBits(Value) > 1100) {
    std::string Far = Overflow < 0 ? "-1" : "1";
    Far.append(400, '0');
    return builder.integerText(Far);
  }
  PyObject *Digits = PyLong_Type.tp_repr(Value);
  if (!Digits)
    return false;
  Py_ssize_t Size;
  const char *Data = PyUnicode_AsUTF8AndSize(Digits, &Size);
  bool Ok = Data && builder.integerText(std::string_view(Data, size_t(Size)));
  Py_DECREF(Digits);
  return Ok;
}

static PyObject *pyDumps(PyObject *, PyObject *const *Args,
                         Py_ssize_t Positional, PyObject *Names) {
  Settings S;
  S.safeIntegers = true;
  if (!readCall("dumps", Args, Positional, Names, S))
    return nullptr;
  // A thread's builder is kept while its settings stay the same; a call
  // made while it is in use (from a finalizer) gets one of its own.
  thread_local std::unique_ptr<ValueBuilder> Kept;
  thread_local bool InUse = false;
  std::unique_ptr<ValueBuilder> Own;
  ValueBuilder *Builder;
  if (InUse) {
    Own = std::make_unique<ValueBuilder>(S);
    Builder = Own.get();
  } else {
    if (!Kept || !(Kept->settings() == S))
      Kept = std::make_unique<ValueBuilder>(S);
    Builder = Kept.get();
    InUse = true;
  }
  struct Release {
    bool owned;
    ~Release() {
      if (owned)
        InUse = false;
    }
  } Releasing{!Own};

  std::string_view Out;
  bool Ok;
  {
    ValueWalk Walk(*Builder);
    Ok = Walk.walk(Args[0]);
  }
  if (Ok)
    Ok = Builder->finish(Out);
  if (!Ok) {
    PyObject *Result =
        PyErr_Occurred() ? nullptr : raiseFault(Builder->fault());
    Builder->reset();
    return Result;
  }
  PyObject *Result =
      PyBytes_FromStringAndSize(Out.data(), Py_ssize_t(Out.size()));
  // A thread keeps its builder's room for values whose text is below
  // KeepRoomBelow, as it keeps a canonicalizer's; a larger one's is freed.
  if (Out.size() >= KeepRoomBelow && !Own)
    Kept.reset();
  return Result;
}

//===----------------------------------------------------------------------===//
// JSON Lines
//===----------------------------------------------------------------------===//

namespace {

/// The worker behind canonicalize_lines: blocks in, lists of records out.
class LinesWorker {
public:
  explicit LinesWorker(const Settings &S) : lines(S) {}

  /// The records that \p Block completes, and the refusal that stopped the
  /// stream there, or None.
  py::tuple feed(py::object Block) {
    TextArgument Text;
    if (!Text.view(Block.ptr(), "feed"))
      throw py::error_already_set();
    return run([&](Fault &Refusal, py::list &Records) {
      return lines.feed(Text.Text, addRecord, Records.ptr(), Refusal);
    });
  }

  py::tuple finish() {
    return run([&](Fault &Refusal, py::list &Records) {
      return lines.finish(addRecord, Records.ptr(), Refusal);
    });
  }

private:
  static bool addRecord(void *Context, std::string_view Record) {
    PyObject *Bytes =
        PyBytes_FromStringAndSize(Record.data(), Py_ssize_t(Record.size()));
    if (!Bytes)
      return false;
    int Status = PyList_Append(static_cast<PyObject *>(Context), Bytes);
    Py_DECREF(Bytes);
    return Status == 0;
  }

  template <typename StepT> py::tuple run(StepT Step) {
    py::list Records;
    Fault Refusal;
    if (Step(Refusal, Records))
      return py::make_tuple(Records, py::none());
    if (Refusal.kind.empty())
      throw py::error_already_set();
    raiseFault(Refusal);
    py::error_already_set Raised;
    return py::make_tuple(Records, Raised.value());
  }

  LinesCanonicalizer lines;
};

} // namespace

//===----------------------------------------------------------------------===//
// The module
//===----------------------------------------------------------------------===//

/// A fast-call function as the method table holds it.
using FastFunction = PyObject *(*)(PyObject *, PyObject *const *, Py_ssize_t,
                                   PyObject *);
static PyCFunction asMethod(FastFunction Function) {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Function));
}

static PyMethodDef Functions[] = {
    {"canonicalize", asMethod(pyCanonicalize), METH_FASTCALL | METH_KEYWORDS,
     "canonicalize(data, /, *, allow_negative_zero=False, "
     "safe_integers=False, max_depth=None, ...) -> bytes\n--\n\n"
     "The RFC 8785 canonical bytes of the JSON text data (bytes, bytearray, "
     "memoryview or str), read strictly."},
    {"dumps", asMethod(pyDumps), METH_FASTCALL | METH_KEYWORDS,
     "dumps(obj, /, *, allow_negative_zero=False, safe_integers=True, "
     "max_depth=None, ...) -> bytes\n--\n\n"
     "The RFC 8785 canonical bytes of a Python value."},
    {"is_canonical", asMethod(pyIsCanonical), METH_FASTCALL | METH_KEYWORDS,
     "is_canonical(data, /, **limits) -> bool\n--\n\n"
     "Whether data is its own canonical text, or that and one final LF."},
    {nullptr, nullptr, 0, nullptr}};

PYBIND11_MODULE(_native, Module) {
  Module.doc() = "RFC 8785 canonical JSON, on the quillex canonical_json "
                 "library.";
  PyObject *Defaults = PyDict_New();
  for (const char *Name : {"kind", "message", "offset", "line", "column"})
    PyDict_SetItemString(Defaults, Name, Py_None);
  ErrorType = PyErr_NewExceptionWithDoc(
      "quillex_canonical_json.CanonicalJsonError",
      "A JSON text or a value that has no canonical form. kind names the "
      "fault (\"duplicate_member_name\"), message is the library's message; "
      "for text, offset (from 0), line and column (from 1) count bytes of "
      "its UTF-8 form.",
      PyExc_ValueError, Defaults);
  Py_DECREF(Defaults);
  if (!ErrorType)
    throw py::error_already_set();
  Module.add_object("CanonicalJsonError", py::handle(ErrorType));
  if (PyModule_AddFunctions(Module.ptr(), Functions) != 0)
    throw py::error_already_set();

  py::class_<LinesWorker>(Module, "_LinesWorker")
      .def(py::init([](py::kwargs Keywords) {
        Settings S;
        if (!readKeywords("canonicalize_lines", Keywords.ptr(), S))
          throw py::error_already_set();
        return new LinesWorker(S);
      }))
      .def("feed", &LinesWorker::feed)
      .def("finish", &LinesWorker::finish);
}
