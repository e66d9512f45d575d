// Resolution of the class types written in declarations.
#include "frontend/sema/type_resolver.h"

#include <algorithm>
#include <vector>

#include "frontend/base/binary_name.h"
#include "frontend/base/diagnostic.h"
#include "frontend/classpath/class_loader.h"
#include "frontend/sema/type_system.h"

namespace frontend {

namespace {

std::u16string_view nameOf(const a_declaration* d) {
  return d->name == nullptr ? std::u16string_view() : std::u16string_view(d->name, d->name_length);
}

bool isType(const a_declaration* d) { return d->kind == dk_class || d->kind == dk_interface; }

}  // namespace

const a_compilation_unit* TypeResolver::unitOf(a_scope* scope) {
  for (a_scope* s = scope; s != nullptr; s = s->parent) {
    if (s->kind == sk_reference_type && s->declaration != nullptr) {
      return static_cast<a_reference_type*>(s->declaration)->compilation_unit;
    }
  }
  return nullptr;
}

TypeResolver::TypeResolver(ModelBuilder& builder, BindingResults& results, ClassLoader* loader,
                           const TypeResolver* main)
    : _builder(builder), _results(results), _loader(loader), _shared(main) {
  if (main == nullptr) return;
  _scopeIndex.readThrough(main->_scopeIndex);
  // The types and packages main indexed are found there: this one indexes
  // those bound after.
  _indexed = main->_indexed;
  _unitsIndexed = main->_unitsIndexed;
}

// Source types bound since the last call (on-demand sources add some),
// indexed before the first lookup that needs them.
void TypeResolver::indexNewTypes() {
  for (; _indexed < _results.types.size(); ++_indexed) {
    const BoundType& bound = _results.types[_indexed];
    if (bound.type->binary_name != nullptr) _byBinaryName.emplace(bound.type->binary_name, bound.type);
    if (bound.syntax != nullptr && bound.syntax->isImplicit) _compactUnits.insert(bound.type->compilation_unit);
  }
}

a_reference_type* TypeResolver::findBinary(std::string_view binaryName) {
  indexNewTypes();
  // The source types main indexed were bound before those indexed here.
  if (_shared != nullptr) {
    if (auto it = _shared->_byBinaryName.find(binaryName); it != _shared->_byBinaryName.end()) return it->second;
  }
  if (auto it = _byBinaryName.find(binaryName); it != _byBinaryName.end()) return it->second;
  // What the loader said is kept here too (it keeps it as well, absent names
  // included), so that a name asked again is not asked of the loader, which
  // other threads may be using.
  if (_shared != nullptr) {
    if (auto known = _shared->_loaded.find(binaryName); known != _shared->_loaded.end()) return known->second;
  }
  if (auto known = _loaded.find(binaryName); known != _loaded.end()) return known->second;
  const std::size_t referencesBefore = _results.pendingTypes.size();
  // A name no class-path entry has is not asked of the loader either.
  a_reference_type* loaded =
      _loader != nullptr && !_loader->certainlyAbsent(binaryName) ? _loader->load(binaryName) : nullptr;
  indexNewTypes();
  // Sources the loader read for it are resolved once it has returned, when
  // the class-file types it loaded meanwhile have their members.
  if (_results.pendingTypes.size() != referencesBefore) resolveLate(referencesBefore);
  _loaded.emplace(std::string(binaryName), loaded);
  return loaded;
}

a_reference_type* TypeResolver::findQualified(const std::vector<std::u16string_view>& parts) {
  // The shortest package prefix that holds a top-level type of the next
  // name; the rest are member types. The prefix grows in place and the
  // search ends at the first prefix that neither is nor holds a package, so
  // a long name costs as many lookups as its package part is deep.
  std::string prefix;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) {
      if (!mayHoldTypes(prefix)) return nullptr;
      prefix += '/';
    }
    prefix += toUtf8(parts[k]);
    a_reference_type* current = findBinary(prefix);
    for (std::size_t i = k + 1; current != nullptr && i < parts.size(); ++i) current = memberType(current, parts[i]);
    if (current != nullptr) return current;
  }
  return nullptr;
}

void TypeResolver::reportUnknownTypes(const ast::TypeNode* type, a_scope* context, const SourceFile& file,
                                      bool includeTop) {
  // The nodes of a type form a tree of small size: a work list of them.
  std::vector<std::pair<const ast::TypeNode*, bool>> work{{type, includeTop}};
  while (!work.empty() && work.size() < 4096) {
    auto [t, check] = work.back();
    work.pop_back();
    if (t == nullptr) continue;
    if (const auto* a = t->as<ast::ArrayType>()) {
      work.emplace_back(a->element, check);
    } else if (const auto* w = t->as<ast::WildcardType>()) {
      work.emplace_back(w->bound, true);
    } else if (const auto* c = t->as<ast::ClassType>()) {
      for (const ast::TypeSegment& segment : c->segments) {
        for (const ast::TypeNode* argument : segment.typeArguments) work.emplace_back(argument, true);
      }
      if (!check || c->segments.empty() || !_report) continue;
      if (ast::isVar(c, file.text())) continue;
      if (resolveClassType(*c, context, file) != nullptr) continue;
      if (!_reportedUnknown.insert({&file, c->offset}).second) continue;
      std::u16string written;
      for (const ast::TypeSegment& segment : c->segments) {
        if (!written.empty()) written += u'.';
        written += segment.name.in(file.text());
      }
      _report(file, c->offset, MessageId::TypeNotFound, {FillIn{'n', written}});
    }
  }
}

void TypeResolver::reportIfAmbiguous(const TypeNameLookup& lookup, std::u16string_view name, const SourceFile& file,
                                     std::uint32_t offset) {
  if (lookup.ambiguousWith == nullptr || lookup.type == nullptr || !_report) return;
  // The same written name may be resolved more than once (declarations, then
  // their generic form): it is reported once.
  if (!_reportedAmbiguities.insert({&file, offset}).second) return;
  auto dotted = [](const a_reference_type* t) {
    std::u16string out;
    for (const char* c = t->binary_name != nullptr ? t->binary_name : ""; *c != 0; ++c) {
      out += *c == '/' || *c == '$' ? u'.' : static_cast<char16_t>(static_cast<unsigned char>(*c));
    }
    return out;
  };
  _report(file, offset, MessageId::AmbiguousType,
          {FillIn{'n', std::u16string(name)}, FillIn{'s', dotted(lookup.type)}, FillIn{'s', dotted(lookup.ambiguousWith)}});
}

bool TypeResolver::packageExists(std::string_view slashedName) {
  std::u16string dotted;
  for (char c : slashedName) dotted += c == '/' ? u'.' : static_cast<char16_t>(static_cast<unsigned char>(c));
  const a_package* p = _builder.findPackage(dotted);
  if (p != nullptr && _results.declaredPackages.count(p) != 0) return true;
  if (p != nullptr && p->package_scope != nullptr && p->package_scope->declarations != nullptr) return true;
  return _loader != nullptr && _loader->packageExists(slashedName);
}

// Every package of a bound unit with its ancestors, so that "com" holds
// types when the sources declare "com.acme" only.
void TypeResolver::indexSourcePackages() {
  for (; _unitsIndexed < _results.units.size(); ++_unitsIndexed) {
    const a_compilation_unit* unit = _results.units[_unitsIndexed].unit;
    const a_package* p = unit != nullptr && unit->package != nullptr ? unit->package->package : nullptr;
    if (p == nullptr || p->name == nullptr || p->name_length == 0) continue;
    std::string slashed = toUtf8({p->name, p->name_length});
    for (char& c : slashed) c = c == '.' ? '/' : c;
    // Once a package is known, so are its ancestors.
    for (std::size_t end = slashed.size(); end != std::string::npos && end != 0; end = slashed.rfind('/', end - 1)) {
      if (!_sourcePackagePrefixes.emplace(slashed.substr(0, end)).second) break;
    }
  }
}

bool TypeResolver::mayHoldTypes(std::string_view slashedName) {
  indexSourcePackages();
  if (_sourcePackagePrefixes.contains(slashedName)) return true;
  if (_shared != nullptr && _shared->_sourcePackagePrefixes.contains(slashedName)) return true;
  if (_loader == nullptr) return false;
  // The class path does not change: its answers are kept, which spares
  // taking the loader's lock again for every qualified name.
  if (_shared != nullptr) {
    const NameMap<bool>& answers = _shared->_classPathPackagePrefixes;
    if (auto known = answers.find(slashedName); known != answers.end()) return known->second;
  }
  if (auto known = _classPathPackagePrefixes.find(slashedName); known != _classPathPackagePrefixes.end()) {
    return known->second;
  }
  const bool exists = _loader->packageExists(slashedName);
  _classPathPackagePrefixes.emplace(std::string(slashedName), exists);
  return exists;
}

bool TypeResolver::moduleExists(std::u16string_view dottedName) {
  return _loader != nullptr && _loader->moduleImport(toUtf8(dottedName)) != nullptr;
}

// The modules a unit imports: its "import module" declarations (those of
// modules not found report themselves) and, for a compact source file,
// java.base (JLS 7.3).
const std::vector<const ModuleImport*>& TypeResolver::moduleImportsOf(const a_compilation_unit* unit) {
  static const std::vector<const ModuleImport*> kNone;
  if (_loader == nullptr) return kNone;
  if (_shared != nullptr) {
    if (auto known = _shared->_unitModules.find(unit); known != _shared->_unitModules.end()) return known->second;
  }
  if (auto known = _unitModules.find(unit); known != _unitModules.end()) return known->second;
  indexNewTypes();
  const bool compact = _compactUnits.count(unit) != 0 || (_shared != nullptr && _shared->_compactUnits.count(unit) != 0);
  bool any = compact;
  for (const an_import_declaration* i = unit->imports; i != nullptr && !any; i = i->next) any = i->is_module;
  if (!any) return kNone;
  std::vector<const ModuleImport*> modules;
  auto add = [&modules](const ModuleImport* imported) {
    if (imported != nullptr && std::find(modules.begin(), modules.end(), imported) == modules.end()) {
      modules.push_back(imported);
    }
  };
  if (compact) add(_loader->moduleImport("java.base"));
  for (const an_import_declaration* i = unit->imports; i != nullptr; i = i->next) {
    if (i->is_module && i->written_name != nullptr) add(_loader->moduleImport(toUtf8({i->written_name, i->written_name_length})));
  }
  return _unitModules.emplace(unit, std::move(modules)).first->second;
}

const TypeResolver::SingleImports& TypeResolver::singleImportsOf(const a_compilation_unit* unit) {
  if (_shared != nullptr) {
    if (auto known = _shared->_singleImports.find(unit); known != _shared->_singleImports.end()) return known->second;
  }
  if (auto known = _singleImports.find(unit); known != _singleImports.end()) return known->second;
  SingleImports single;
  for (const an_import_declaration* i = unit->imports; i != nullptr; i = i->next) {
    if (i->on_demand || i->is_module || i->written_name == nullptr) continue;
    const std::u16string_view written(i->written_name, i->written_name_length);
    const auto dot = written.find_last_of(u'.');
    if (!i->is_static) {
      single.types.emplace_back(written.substr(dot == std::u16string_view::npos ? 0 : dot + 1), i);
    } else if (dot != std::u16string_view::npos) {
      single.members.emplace_back(written.substr(dot + 1), i);
    }
  }
  auto byName = [](const SingleImports::Entry& a, const SingleImports::Entry& b) { return a.first < b.first; };
  std::stable_sort(single.types.begin(), single.types.end(), byName);
  std::stable_sort(single.members.begin(), single.members.end(), byName);
  return _singleImports.emplace(unit, std::move(single)).first->second;
}

a_reference_type* TypeResolver::importedType(const an_import_declaration* import, bool withoutLast) {
  std::u16string_view dotted(import->written_name, import->written_name_length);
  if (withoutLast) {
    const std::size_t dot = dotted.find_last_of(u'.');
    if (dot == std::u16string_view::npos) return nullptr;  // nothing names the owner
    dotted = dotted.substr(0, dot);
  }
  const std::size_t units = _results.units.size();
  const std::size_t types = _results.types.size();
  if (_shared != nullptr) {
    const auto found = _shared->_importedTypes.find(dotted);
    if (found != _shared->_importedTypes.end() && found->second.unitsBound == units &&
        found->second.typesBound == types) {
      return found->second.type;
    }
  }
  auto known = _importedTypes.find(dotted);
  if (known != _importedTypes.end() && known->second.unitsBound == units && known->second.typesBound == types) {
    return known->second.type;
  }
  a_reference_type* type = findQualified(splitDotted(dotted));
  // Sources bound while the name was looked up may change what it names:
  // then it is looked up again next time.
  const bool sameSources = _results.units.size() == units && _results.types.size() == types;
  const ImportedType entry{type, sameSources ? units : 0, sameSources ? types : 0};
  if (known = _importedTypes.find(dotted); known != _importedTypes.end()) {
    known->second = entry;
  } else {
    _importedTypes.emplace(std::u16string(dotted), entry);
  }
  return type;
}

const std::string& TypeResolver::packageOf(const a_compilation_unit* unit) {
  if (_shared != nullptr) {
    if (auto known = _shared->_unitPackages.find(unit); known != _shared->_unitPackages.end()) return known->second;
  }
  if (auto known = _unitPackages.find(unit); known != _unitPackages.end()) return known->second;
  std::string package;
  if (unit->package != nullptr && unit->package->package != nullptr && unit->package->package->name != nullptr) {
    const a_package* p = unit->package->package;
    package = toUtf8({p->name, p->name_length});
    for (char& c : package) c = c == '.' ? '/' : c;
  }
  return _unitPackages.emplace(unit, std::move(package)).first->second;
}

void TypeResolver::resolveAll() {
  // Sources read on demand add references while resolving, and each call
  // goes on from the last one.
  for (; _resolved < _results.pendingTypes.size(); ++_resolved) resolveOne(_resolved);
  _passDone = true;
}

void TypeResolver::ensureMembers(a_reference_type* type) {
  if (_loader == nullptr || type == nullptr) return;
  // The member types of a class file may be sources on the class path.
  const std::size_t referencesBefore = _results.pendingTypes.size();
  _loader->ensureMembers(type);
  if (_results.pendingTypes.size() != referencesBefore) resolveLate(referencesBefore);
}

void TypeResolver::resolveLate(std::size_t first) {
  // During the resolution pass its own loop gets to them.
  if (!_passDone || _resolvingLate) return;
  // A source read while these are resolved adds its references at the end:
  // the loop gets to them in turn, rather than resolving them nested inside
  // the resolution of a reference. The header owner of whatever asked for
  // the source is no owner of these references.
  _resolvingLate = true;
  const a_declaration* outerOwner = setHeaderOwner(nullptr);
  for (std::size_t i = first; i < _results.pendingTypes.size(); ++i) resolveOne(i);
  setHeaderOwner(outerOwner);
  _resolvingLate = false;
}

void TypeResolver::resolveOne(std::size_t index) {
  if (_done.size() < _results.pendingTypes.size()) _done.resize(_results.pendingTypes.size(), false);
  if (_done[index]) return;
  _done[index] = true;
  if (_order.begin) _order.begin(index);
  resolvePending(index);
  if (_order.end) _order.end(index);
}

void TypeResolver::resolvePending(std::size_t index) {
  const PendingTypeReference pending = _results.pendingTypes[index];
  const bool header = pending.classReference != nullptr && pending.context != nullptr &&
                      pending.context->kind == sk_reference_type && pending.anonymousClass == nullptr;
  const a_declaration* previous = header ? setHeaderOwner(pending.context->declaration) : _headerOwner;
  a_type* type = resolve(pending);
  setHeaderOwner(previous);
  if (pending.classReference != nullptr) {
    pending.classReference->reference_type =
        type != nullptr && type->declaration != nullptr ? type->declaration : _builder.placeholder("");
    a_reference_type* anonymous = pending.anonymousClass;
    if (anonymous != nullptr && pending.classReference->reference_type->kind == dk_interface) {
      anonymous->interfaces = pending.classReference;
      a_reference_type* object = findBinary("java/lang/Object");
      auto* super = _builder.arena().make<a_class_reference>();
      super->reference_type = object != nullptr ? object : _builder.placeholder("java/lang/Object");
      anonymous->superclass = super;
    }
  }
  if (pending.reference != nullptr) wrapArrays(type, pending.extraDimensions, pending.reference);
}

// The supertypes of a source type are resolved before its inherited member
// types are searched, whatever order the files came in.
void TypeResolver::ensureSupertypes(const a_reference_type* type) {
  indexClassReferences();
  const auto& indexOf = _sharedClassReferences != nullptr ? *_sharedClassReferences : _pendingOfClassReference;
  auto resolveRef = [this, &indexOf](const a_class_reference* ref) {
    if (ref == nullptr || (ref->reference_type != nullptr && !_order.needed)) return;
    const auto it = indexOf.find(ref);
    if (it == indexOf.end()) return;
    if (_order.needed) _order.needed(it->second);
    if (ref->reference_type == nullptr) resolveOne(it->second);
  };
  resolveRef(type->superclass);
  for (const a_class_reference* i = type->interfaces; i != nullptr; i = i->next) resolveRef(i);
}

void TypeResolver::indexClassReferences() {
  for (; _classReferencesIndexed < _results.pendingTypes.size(); ++_classReferencesIndexed) {
    const a_class_reference* ref = _results.pendingTypes[_classReferencesIndexed].classReference;
    if (ref != nullptr) _pendingOfClassReference.emplace(ref, _classReferencesIndexed);
  }
}

void TypeResolver::resolveSupertypeReferences() {
  indexClassReferences();
  for (std::size_t i = _resolved; i < _results.pendingTypes.size(); ++i) {
    if (isSupertypeReference(i)) resolveOne(i);
  }
}

void TypeResolver::adoptReported(const TypeResolver& other) {
  _reportedUnknown.insert(other._reportedUnknown.begin(), other._reportedUnknown.end());
  _reportedAmbiguities.insert(other._reportedAmbiguities.begin(), other._reportedAmbiguities.end());
}

a_type* TypeResolver::wrapArrays(a_type* type, std::uint32_t dimensions, a_type_reference* ref) {
  if (dimensions == 0) {
    ref->type = type;
    return type;
  }
  a_type* element = ref->element != nullptr ? wrapArrays(type, dimensions - 1, ref->element) : type;
  ref->type = _builder.arrayOf(element, findBinary("java/lang/Object"));
  return ref->type;
}

a_type* TypeResolver::resolve(const PendingTypeReference& pending) {
  a_reference_type* found = nullptr;
  if (pending.syntax == nullptr) {
    found = findBinary(pending.binaryName);
    if (found == nullptr) found = _builder.placeholder(pending.binaryName);
  } else if (const auto* classType = pending.syntax->as<ast::ClassType>()) {
    found = resolveClassType(*classType, pending.context, *pending.file);
    reportUnknownTypes(classType, pending.context, *pending.file, false);
    if (found == nullptr) {
      if (_report && !classType->segments.empty() && _reportedUnknown.insert({pending.file, classType->offset}).second) {
        std::u16string written;
        for (const ast::TypeSegment& segment : classType->segments) {
          if (!written.empty()) written += u'.';
          written += segment.name.in(pending.file->text());
        }
        _report(*pending.file, classType->offset, MessageId::TypeNotFound, {FillIn{'n', written}});
      }
      std::string written;
      for (const ast::TypeSegment& segment : classType->segments) {
        if (!written.empty()) written += '/';
        written += toUtf8(segment.name.in(pending.file->text()));
      }
      found = _builder.placeholder(written);
    }
  } else if (pending.syntax->as<ast::PrimitiveType>() != nullptr) {
    return nullptr;
  } else {
    return _builder.basicType(tk_error);
  }
  return _builder.typeOf(found);
}

a_reference_type* TypeResolver::resolveClassType(const ast::ClassType& type, a_scope* context, const SourceFile& file) {
  if (type.segments.empty()) return nullptr;
  const std::u16string_view text = file.text();
  const TypeNameLookup first = lookupSimple(type.segments.front().name.in(text), context);
  reportIfAmbiguous(first, type.segments.front().name.in(text), file, type.segments.front().name.offset);
  a_reference_type* current = first.variable != nullptr ? findSimple(type.segments.front().name.in(text), context)
                                                         : first.type;
  if (current == nullptr) {
    // A qualified name: a package, then a type.
    std::vector<std::u16string_view> parts;
    for (const ast::TypeSegment& segment : type.segments) parts.push_back(segment.name.in(text));
    return findQualified(parts);
  }
  for (std::size_t next = 1; current != nullptr && next < type.segments.size(); ++next) {
    current = memberType(current, type.segments[next].name.in(text));
  }
  return current;
}

a_reference_type* TypeResolver::memberType(const a_reference_type* owner, std::u16string_view name) {
  if (!_caching) return memberTypeIn(owner, name, 0);
  if (_shared != nullptr) {
    if (a_reference_type* const* known = _shared->_memberNames.find(owner, name)) return *known;
  }
  if (a_reference_type* const* known = _memberNames.find(owner, name)) return *known;
  return _memberNames.insert(owner, name, memberTypeIn(owner, name, 0));
}

// Member types declared in owner, then inherited from its superclass and
// its interfaces.
a_reference_type* TypeResolver::memberTypeIn(const a_reference_type* owner, std::u16string_view name, int depth) {
  if (owner == nullptr || depth > 32) return nullptr;
  auto* t = const_cast<a_reference_type*>(owner);
  ensureMembers(t);
  ensureSupertypes(t);
  a_reference_type* member = nullptr;
  _scopeIndex.forEachNamed(t->members, name, [&member](a_declaration* d) {
    if (isType(d)) member = static_cast<a_reference_type*>(d);
    return member == nullptr;
  });
  if (member != nullptr) {
    // A private member type is not inherited, but it hides the types of
    // that name its class would inherit.
    const bool inherited = depth == 0 || (member->modifiers & MOD_PRIVATE) == 0;
    return inherited ? member : nullptr;
  }
  if (t->superclass != nullptr) {
    if (a_reference_type* found = memberTypeIn(t->superclass->reference_type, name, depth + 1)) return found;
  }
  for (a_class_reference* i = t->interfaces; i != nullptr; i = i->next) {
    if (a_reference_type* found = memberTypeIn(i->reference_type, name, depth + 1)) return found;
  }
  return nullptr;
}

a_reference_type* TypeResolver::findSimple(std::u16string_view name, a_scope* context) {
  const TypeNameLookup found = lookupSimple(name, context);
  if (found.variable != nullptr) return _types != nullptr ? _types->erasedClass(_types->factory().variable(found.variable)) : nullptr;
  return found.type;
}

TypeNameLookup TypeResolver::lookupSimple(std::u16string_view name, a_scope* context) {
  TypeNameLookup out;
  for (a_scope* s = context; s != nullptr; s = s->parent) {
    if (s->kind == sk_block) {
      // Local classes.
      for (a_declaration* d = s->declarations; d != nullptr; d = d->next) {
        if (isType(d) && nameOf(d) == name) {
          out.type = static_cast<a_reference_type*>(d);
          return out;
        }
      }
    } else if (s->kind == sk_method && s->declaration != nullptr && _types != nullptr) {
      if ((out.variable = _types->typeParameter(s->declaration, name)) != nullptr) return out;
    } else if (s->kind == sk_reference_type && s->declaration != nullptr) {
      auto* owner = static_cast<a_reference_type*>(s->declaration);
      if (owner->kind == dk_array) continue;
      if (_types != nullptr && (out.variable = _types->typeParameter(owner, name)) != nullptr) return out;
      if (nameOf(owner) == name) {
        out.type = owner;
        return out;
      }
      if (owner != _headerOwner && (out.type = memberType(owner, name)) != nullptr) return out;
    }
  }
  const a_compilation_unit* unit = unitOf(context);
  out.type = unit == nullptr ? nullptr : findInUnit(name, unit, &out.ambiguousWith);
  return out;
}

a_reference_type* TypeResolver::findInUnit(std::u16string_view name, const a_compilation_unit* unit,
                                           a_reference_type** ambiguousWith) {
  if (!_caching) return findInUnitUncached(name, unit, ambiguousWith);
  const UnitName* known = _shared != nullptr ? _shared->_unitNames.find(unit, name) : nullptr;
  if (known == nullptr) known = _unitNames.find(unit, name);
  if (known != nullptr) {
    if (ambiguousWith != nullptr) *ambiguousWith = known->ambiguousWith;
    return known->type;
  }
  UnitName entry;
  entry.type = findInUnitUncached(name, unit, &entry.ambiguousWith);
  if (ambiguousWith != nullptr) *ambiguousWith = entry.ambiguousWith;
  return _unitNames.insert(unit, name, entry).type;
}

a_reference_type* TypeResolver::findInUnitUncached(std::u16string_view name, const a_compilation_unit* unit,
                                                   a_reference_type** ambiguousWith) {
  const std::string simple = toUtf8(name);
  // The unit's own top-level types.
  a_reference_type* own = nullptr;
  if (unit->scope != nullptr) {
    _scopeIndex.forEachNamed(unit->scope, name, [&own](a_declaration* d) {
      if (isType(d)) own = static_cast<a_reference_type*>(d);
      return own == nullptr;
    });
  }
  if (own != nullptr) return own;
  // Single-type imports, then single static imports of member types.
  const SingleImports& single = singleImportsOf(unit);
  auto byName = [](const SingleImports::Entry& entry, std::u16string_view n) { return entry.first < n; };
  for (auto it = std::lower_bound(single.types.begin(), single.types.end(), name, byName);
       it != single.types.end() && it->first == name; ++it) {
    if (a_reference_type* t = importedType(it->second, false)) return t;
  }
  for (auto it = std::lower_bound(single.members.begin(), single.members.end(), name, byName);
       it != single.members.end() && it->first == name; ++it) {
    if (a_reference_type* owner = importedType(it->second, true)) {
      if (a_reference_type* t = memberType(owner, name)) return t;
    }
  }
  // The same package.
  const std::string& package = packageOf(unit);
  if (a_reference_type* t = findBinary(package.empty() ? simple : package + "/" + simple)) return t;
  // On-demand imports: of a package, or of the member types of a type
  // (those it declares; those it inherits only when no import declares
  // one), and java.lang, which is imported on demand too. Two different
  // types found so are ambiguous.
  // Only accessible types are imported: a type of another package must be public.
  std::vector<a_reference_type*> found;
  auto note = [&found, &package](a_reference_type* t) {
    if (t == nullptr || std::find(found.begin(), found.end(), t) != found.end()) return;
    if ((t->modifiers & MOD_PUBLIC) == 0 && !t->is_error) {
      const std::string_view binary = t->binary_name != nullptr ? t->binary_name : "";
      const std::size_t slash = binary.find_last_of('/');
      const std::string_view ownPackage = slash == std::string_view::npos ? std::string_view() : binary.substr(0, slash);
      if (ownPackage != package) return;
    }
    found.push_back(t);
  };
  std::vector<a_reference_type*> owners;
  for (an_import_declaration* i = unit->imports; i != nullptr; i = i->next) {
    if (!i->on_demand || i->written_name == nullptr) continue;
    if (!i->is_static) {
      std::string prefix = toUtf8({i->written_name, i->written_name_length});
      for (char& c : prefix) c = c == '.' ? '/' : c;
      note(findBinary(prefix + "/" + simple));
    }
    a_reference_type* owner = importedType(i, false);
    if (owner == nullptr) continue;
    owners.push_back(owner);
    ensureMembers(owner);
    for (a_declaration* d = owner->members != nullptr ? owner->members->declarations : nullptr; d != nullptr;
         d = d->next) {
      if (isType(d) && nameOf(d) == name) note(static_cast<a_reference_type*>(d));
    }
  }
  if (found.empty()) {
    for (a_reference_type* owner : owners) {
      if (a_reference_type* t = memberType(owner, name)) {
        note(t);
        break;
      }
    }
  }
  note(findBinary("java/lang/" + simple));
  // Module imports, which every other import shadows (JLS 6.4.1): the
  // packages with a class of that name, found with one probe per module.
  if (found.empty()) {
    for (const ModuleImport* imported : moduleImportsOf(unit)) {
      for (const std::uint32_t k : imported->packagesWith(simple)) {
        note(findBinary(imported->packages()[k] + "/" + simple));
      }
    }
  }
  if (found.size() > 1 && ambiguousWith != nullptr) *ambiguousWith = found[1];
  return found.empty() ? nullptr : found.front();
}


}  // namespace frontend
