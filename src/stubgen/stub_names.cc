// StubNames: the placeholders a stub file's generators write for type names
// and copied imports, and their replacement once the file is whole.
#include "stubgen/stub_names.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "frontend/front_end.h"
#include "walk/class_parse.h"
#include "walk/output_location.h"
#include "walk/rendering.h"

namespace {

// Placeholders are delimited by control characters that no generated text
// holds otherwise (names are printable, with \u escapes).
constexpr char kOpen = '\x01';
constexpr char kClose = '\x02';
// The character after the opening delimiter tells complete() what to write, and a decimal index
// follows it: \x01N12\x02 stands for the name in slot 12.
constexpr char kName = 'N';
constexpr char kImport = 'I';
constexpr char kRemaining = 'R';

std::string str(const RString& text) { return std::string(walk::textOf(text)); }

std::string nameText(const a_declaration* declaration) { return str(walk::declarationName(declaration)); }

bool isType(const a_declaration* declaration) {
  return declaration != nullptr && (declaration->kind == dk_class || declaration->kind == dk_interface);
}

// The type a member type is declared in; null for other types.
const a_reference_type* enclosingType(const a_reference_type* type) {
  // A type whose scope is not another type's body ends the outward walk here, so the null result
  // means the file level to meaningInBody.
  if (type == nullptr || type->scope == nullptr || type->scope->kind != sk_reference_type) return nullptr;
  const a_declaration* owner = type->scope->declaration;
  return isType(owner) ? static_cast<const a_reference_type*>(owner) : nullptr;
}

// The type, then the types it is declared in, outwards.
std::vector<const a_reference_type*> enclosingChain(const a_reference_type* type) {
  // Innermost first, so back() is the outermost type, whose unit gives the package. A null type
  // would give an empty chain without a back(); reference() keeps null out of the slots and the
  // named types.
  std::vector<const a_reference_type*> chain;
  for (const a_reference_type* t = type; t != nullptr; t = enclosingType(t)) chain.push_back(t);
  return chain;
}

// Identity of a type as text, comparable with the names given to typeExists, such as
// java/util/Map. A type without a binary name gets a key from its address, which matches only that
// same object.
std::string binaryKey(const a_reference_type* type) {
  if (type->binary_name != nullptr) return type->binary_name;
  return "?" + std::to_string(reinterpret_cast<std::uintptr_t>(type));
}

// Looks at the declaration's own type parameters only; those of enclosing types are reached by
// meaningInBody as it moves outwards.
bool declaresTypeParameter(const a_declaration* declaration, const std::string& name) {
  const a_type_parameter* first = nullptr;
  if (declaration == nullptr) return false;
  if (declaration->kind == dk_method) {
    first = static_cast<const a_method*>(declaration)->type_parameters;
  } else if (isType(declaration)) {
    first = static_cast<const a_reference_type*>(declaration)->type_parameters;
  }
  for (const a_type_parameter* p = first; p != nullptr; p = p->next) {
    if (conv_unicode_to_text(p->name, p->name_length) == name) return true;
  }
  return false;
}

std::string slashed(std::string dotted) {
  for (char& c : dotted) c = c == '.' ? '/' : c;
  return dotted;
}

}  // namespace

// Recursion reaches the innermost element first, then appends one "[]" per level on the way back:
// String[][] becomes nameClass's text, then "[]", then "[]". arrayWritten therefore hears of the
// inner array before the outer one.
RString erasedTypeText(a_type_reference* reference, const std::function<RString(a_reference_type*)>& nameClass,
                       const std::function<RString(a_type_reference*)>& keyword,
                       const std::function<void(a_reference_type*)>& arrayWritten) {
  if (reference == nullptr || reference->type == nullptr) return "";
  const a_type& type = *reference->type;
  if (type.kind == tk_class || type.kind == tk_interface) return nameClass(type.declaration);
  if (type.kind != tk_array) return keyword(reference);
  RString text;
  if (reference->element != nullptr) {
    text = erasedTypeText(reference->element, nameClass, keyword, arrayWritten);
  } else if (type.declaration != nullptr && type.declaration->element_type != nullptr) {
    // Some array types carry their element only on the declaration, so a local reference wraps it
    // for the recursion. It dies with this block; the callbacks must not keep its address.
    a_type_reference element;
    element.type = type.declaration->element_type;
    text = erasedTypeText(&element, nameClass, keyword, arrayWritten);
  } else {
    // With no element known, keyword supplies the whole text: no "[]" is added and arrayWritten is
    // not called.
    return keyword(reference);
  }
  arrayWritten(type.declaration);
  text += "[]";
  return text;
}

RString typeUnitPackage(const a_reference_type* type) {
  const a_compilation_unit* unit = type == nullptr ? nullptr : type->compilation_unit;
  if (unit == nullptr) return "";
  if (unit->kind == cuk_java_source) {
    return unit->package == nullptr ? RString("") : walk::declarationName(unit->package->package);
  }
  // A class file name without a slash has no directory and falls through to the unnamed package;
  // java/util/Map.class gives java.util.
  if (unit->kind == cuk_class_file && unit->file_name != nullptr && std::strchr(unit->file_name, '/') != nullptr) {
    RString directory = ClassParse::getDirName(unit->file_name);
    directory.changeChar('/', '.');
    return directory;
  }
  return "";
}

void StubNames::setPackage(const RString& packageName) { _package = str(packageName); }

void StubNames::addTopLevelType(const a_reference_type* type) {
  if (type != nullptr) _topLevel.push_back(type);
}

std::string StubNames::placeholder(char kind, std::size_t index) const {
  std::string text(1, kOpen);
  text += kind;
  text += std::to_string(index);
  text += kClose;
  return text;
}

// The index in the placeholder is the position in _imports, so entries must never be removed or
// reordered. A null type matches nothing in isUsed, and its line then disappears.
RString StubNames::singleTypeImport(const a_reference_type* type, const RString& text) {
  _imports.push_back({str(text), type, false});
  return placeholder(kImport, _imports.size() - 1).c_str();
}

RString StubNames::onDemandImport(const RString& text, const a_reference_type* container) {
  _imports.push_back({str(text), container, true});
  return placeholder(kImport, _imports.size() - 1).c_str();
}

// The caller writes this line itself. Recording it keeps remainingImports() from repeating the
// package and lets name lookup search it.
void StubNames::writtenOnDemandImport(const RString& packageName) { _written.push_back(str(packageName)); }

RString StubNames::remainingImports() { return placeholder(kRemaining, 0).c_str(); }

RString StubNames::reference(const a_reference_type* type, const NamePlace& place) {
  if (type == nullptr) return "";
  // The type is listed once, but a new slot is made at every call, because the same type may need
  // a different name at another place.
  if (_namedSet.insert(type).second) _named.push_back(type);
  _slots.push_back({type, place});
  return placeholder(kName, _slots.size() - 1).c_str();
}

void StubNames::recordPackage(const RString& packageName) {
  std::string text = str(packageName);
  // The unnamed package cannot be imported, so empty text is dropped along with duplicates.
  if (text.empty() || !_recordedSet.insert(text).second) return;
  _recorded.push_back(std::move(text));
}

// The whole chain of enclosing types counts, not just the named type: naming Map.Entry keeps an
// import of java.util.Map, one of java.util.Map.* and one of java.util.*.
bool StubNames::isUsed(const CopiedImport& import) const {
  for (const a_reference_type* named : _named) {
    const std::vector<const a_reference_type*> chain = enclosingChain(named);
    if (import.onDemand && import.type == nullptr) {
      // Only the outermost type is compared, since an on-demand package import brings in top-level
      // types and not their members.
      if (walk::textOf(typeUnitPackage(chain.back())) == import.text) return true;
      continue;
    }
    for (const a_reference_type* t : chain) {
      if (import.onDemand ? enclosingType(t) == import.type : t == import.type) return true;
    }
  }
  return false;
}

// Runs on the first complete() and fixes the result for good, so every name, import and package
// must be registered before that. The order matters: written imports, then kept copies, then
// recorded packages, each skipping packages already covered.
void StubNames::settle() {
  if (_settled) return;
  _settled = true;
  std::unordered_set<std::string> imported(_written.begin(), _written.end());
  for (const std::string& p : _written) _onDemandPackages.push_back(slashed(p));
  _keptImports.assign(_imports.size(), false);
  for (std::size_t i = 0; i < _imports.size(); ++i) {
    const CopiedImport& import = _imports[i];
    if (!isUsed(import)) continue;
    _keptImports[i] = true;
    if (!import.onDemand) {
      // emplace keeps the first import of a simple name; a later one with the same name does not
      // replace it.
      _singleTypes.emplace(nameText(import.type), binaryKey(import.type));
    } else if (import.type != nullptr) {
      _onDemandTypes.push_back(import.type);
    } else if (imported.insert(import.text).second) {
      _onDemandPackages.push_back(slashed(import.text));
    }
  }
  for (const std::string& p : _recorded) {
    // A recorded package gets a line only if nothing above imports it: with java.util.* kept from
    // the source, a recorded java.util adds none.
    if (!imported.insert(p).second) continue;
    _remaining.push_back(p);
    _onDemandPackages.push_back(slashed(p));
  }
  // Java imports java.lang implicitly, so it joins the lookup without getting a line in
  // _remaining.
  if (imported.insert("java.lang").second) _onDemandPackages.push_back("java/lang");
}

bool StubNames::typeExists(const std::string& binaryName) {
  const auto known = _exists.find(binaryName);
  if (known != _exists.end()) return known->second;
  const bool exists = fe_type_exists(binaryName);
  _exists.emplace(binaryName, exists);
  return exists;
}

// The inherited flag is part of the key because a private member type is visible from its own
// class body but not from a subclass. The returned references survive the recursive insertions,
// since std::map does not move its entries.
const std::set<std::string>& StubNames::memberTypesNamed(const a_reference_type* type, const std::string& name,
                                                        bool inherited) {
  static const std::set<std::string> kNone;
  if (type == nullptr || type->is_error) return kNone;
  const auto key = std::make_tuple(name, type, inherited);
  if (const auto known = _memberTypes.find(key); known != _memberTypes.end()) return known->second;
  _memberTypes.emplace(key, kNone);  // stops a cycle of a broken hierarchy
  std::set<std::string> found;
  fe_ensure_members(const_cast<a_reference_type*>(type));  // loads members; changes nothing read here
  bool declared = false;
  if (type->members != nullptr) {
    for (const a_declaration* d = type->members->declarations; d != nullptr && !declared; d = d->next) {
      if (!isType(d) || d->is_error || nameText(d) != name) continue;
      const auto* member = static_cast<const a_reference_type*>(d);
      declared = true;  // a member type declared here hides the inherited ones
      // A private member type is left out for a subclass, yet declared stays true, so the
      // supertypes further up are not searched either.
      if (!inherited || (member->modifiers & MOD_PRIVATE) == 0) found.insert(binaryKey(member));
    }
  }
  if (!declared) {
    if (type->superclass != nullptr) {
      const std::set<std::string>& more = memberTypesNamed(type->superclass->reference_type, name, true);
      // A set merges the same member type arriving by several paths, so Entry inherited twice from
      // Map still counts as one and is not ambiguous.
      found.insert(more.begin(), more.end());
    }
    for (const a_class_reference* i = type->interfaces; i != nullptr; i = i->next) {
      const std::set<std::string>& more = memberTypesNamed(i->reference_type, name, true);
      found.insert(more.begin(), more.end());
    }
  }
  std::set<std::string>& entry = _memberTypes[key];
  entry = std::move(found);
  return entry;
}

StubNames::Meaning StubNames::meaning(const std::string& name, const NamePlace& place) {
  // These type parameters are the innermost scope and hide any type of that name, so the answer is
  // Other and nameOf has to qualify.
  if (declaresTypeParameter(place.generic, name)) return Meaning{Meaning::Other, ""};
  return meaningInBody(name, place.body);
}

StubNames::Meaning StubNames::meaningInBody(const std::string& name, const a_reference_type* body) {
  const auto key = std::make_pair(name, body);
  // Caching is sound because lookups start from nameOf, which complete() calls only after settle()
  // has fixed the imports.
  if (const auto known = _meanings.find(key); known != _meanings.end()) return known->second;
  Meaning m;
  if (body == nullptr) {
    m = meaningInFile(name);
  } else {
    const std::set<std::string>& found = memberTypesNamed(body, name, false);
    if (found.size() == 1) {
      m = Meaning{Meaning::Type, *found.begin()};
    } else if (found.size() > 1 || declaresTypeParameter(body, name)) {
      m = Meaning{Meaning::Other, ""};
    } else {
      m = meaningInBody(name, enclosingType(body));
    }
  }
  _meanings.emplace(key, m);
  return m;
}

// The first scope that knows the name wins, so a single-type import hides a type of the package,
// and that one hides the on-demand imports.
StubNames::Meaning StubNames::meaningInFile(const std::string& name) {
  auto typeMeaning = [](std::string binary) { return Meaning{Meaning::Type, std::move(binary)}; };
  for (const a_reference_type* t : _topLevel) {
    if (nameText(t) == name) return typeMeaning(binaryKey(t));
  }
  if (const auto single = _singleTypes.find(name); single != _singleTypes.end()) return typeMeaning(single->second);
  const std::string inPackage = _package.empty() ? name : slashed(_package) + "/" + name;
  if (typeExists(inPackage)) return typeMeaning(inPackage);
  // On-demand imports have no precedence among themselves, so all are searched. If java.util and
  // java.awt both supply List, two entries are found, the meaning is Other, and nameOf writes
  // java.util.List.
  std::set<std::string> found;
  for (const std::string& p : _onDemandPackages) {
    const std::string binary = p + "/" + name;
    if (typeExists(binary)) found.insert(binary);
  }
  // An on-demand import of a type's members imports the member types it
  // declares, not those it inherits.
  for (const a_reference_type* container : _onDemandTypes) {
    fe_ensure_members(const_cast<a_reference_type*>(container));
    if (container->members == nullptr) continue;
    for (const a_declaration* d = container->members->declarations; d != nullptr; d = d->next) {
      if (isType(d) && !d->is_error && nameText(d) == name) {
        found.insert(binaryKey(static_cast<const a_reference_type*>(d)));
        break;
      }
    }
  }
  if (found.size() == 1) return typeMeaning(*found.begin());
  return found.empty() ? Meaning{} : Meaning{Meaning::Other, ""};
}

// The simple name where it denotes the type; else the shortest name
// qualified by enclosing types whose first part denotes its type; else the
// canonical name.
std::string StubNames::nameOf(const Slot& slot) {
  // For Map.Entry with java.util.* imported, Entry alone denotes nothing, so the loop goes on to
  // Map, which denotes java/util/Map, and returns Map.Entry.
  const std::vector<const a_reference_type*> chain = enclosingChain(slot.type);
  std::string suffix;
  for (const a_reference_type* t : chain) {
    suffix = suffix.empty() ? nameText(t) : nameText(t) + "." + suffix;
    const Meaning m = meaning(nameText(t), slot.place);
    // Comparing binary names catches a different type of the same simple name: finding some type
    // is not enough, it must be this one.
    if (m.kind == Meaning::Type && m.binaryName == binaryKey(t)) return suffix;
  }
  const std::string packageName = str(typeUnitPackage(chain.back()));
  return packageName.empty() ? suffix : packageName + "." + suffix;
}

// One pass over the text; replacements are not scanned again, and text without placeholders comes
// back unchanged.
std::string StubNames::complete(std::string_view text) {
  settle();
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find(kOpen, at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find(kClose, open);
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    const char kind = open + 1 < close ? text[open + 1] : '\0';
    std::size_t index = 0;
    // Without digits the index stays 0; the bounds checks below guard the table accesses against
    // one that is too large.
    if (open + 2 < close) std::from_chars(text.data() + open + 2, text.data() + close, index);
    if (kind == kName && index < _slots.size()) {
      out += nameOf(_slots[index]);
    } else if (kind == kImport && index < _imports.size() && _keptImports[index]) {
      out += "import ";
      out += _imports[index].text;
      out += _imports[index].onDemand ? ".*;\n" : ";\n";
    } else if (kind == kRemaining) {
      for (const std::string& p : _remaining) out += "import " + p + ".*;\n";
    }
    at = close + 1;
  }
  // Also copies the rest after an opening delimiter that has no closing one, as the loop stops
  // there.
  out.append(text.substr(at));
  return out;
}

namespace {
// One pointer for the whole process, not owned: the StubNames it points to must outlive its
// CurrentStubNames.
StubNames* gCurrentNames = nullptr;
}  // namespace

// Saving the previous pointer lets one generation run inside another. The objects must end in
// reverse order of creation, as locals do, or the wrong names would be restored.
CurrentStubNames::CurrentStubNames(StubNames* names) : _previous(gCurrentNames) { gCurrentNames = names; }

CurrentStubNames::~CurrentStubNames() { gCurrentNames = _previous; }

StubNames* CurrentStubNames::get() { return gCurrentNames; }
