// Loading class-file types into the model.
#include "frontend/classpath/class_loader.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "frontend/base/binary_name.h"
#include "frontend/classpath/access_flags.h"

namespace frontend {

// What a loaded type still needs for its members.
struct ClassLoader::Loaded {
  std::shared_ptr<const ClassFileInfo> info;  // shared with the class path, which keeps it
};

namespace {

std::u16string_view simpleOf(std::u16string_view binary) {
  const auto slash = binary.find_last_of(u'/');
  return slash == std::u16string_view::npos ? binary : binary.substr(slash + 1);
}

std::u16string dotted(std::string_view package) {
  std::u16string out;
  toUtf16(package, out);
  for (char16_t& c : out) c = c == u'/' ? u'.' : c;
  return out;
}

a_type_form formOf(std::uint16_t flags, bool isRecord) {
  if (isAnnotation(flags)) return tf_annotation;
  if (isInterface(flags)) return tf_interface;
  if ((flags & acc::kEnum) != 0) return tf_enum;
  return isRecord ? tf_record : tf_class;
}

}  // namespace

ClassLoader::ClassLoader(ModelBuilder& builder, ClassPath& classPath, Hooks hooks)
    : _builder(builder),
      _classPath(classPath),
      _hooks(std::move(hooks)),
      _generics(builder, [this](std::u16string_view name) { return loadOrPlaceholder(name); }) {}

ClassLoader::~ClassLoader() = default;

bool ClassLoader::packageExists(std::string_view package) {
  const Session session(*this);
  return _classPath.packageExists(package);
}

const ModuleImport* ClassLoader::moduleImport(std::string_view name) {
  const Session session(*this);
  return _classPath.moduleImport(name);
}

a_reference_type* ClassLoader::load(std::string_view binaryName) {
  {
    const std::shared_lock<std::shared_mutex> reading(_tablesMutex);
    if (auto it = _types.find(binaryName); it != _types.end()) return it->second;
  }
  const Session session(*this);
  if (auto it = _types.find(binaryName); it != _types.end()) return it->second;
  if (auto it = _defining.find(binaryName); it != _defining.end()) return it->second;
  const std::string key(binaryName);
  setType(key, nullptr);  // also stops a cycle through a broken superclass chain
  if (!isSafeBinaryName(binaryName)) return nullptr;
  if (_hooks.findSource) {
    if (a_reference_type* source = _hooks.findSource(binaryName)) {
      setType(key, source);
      return source;
    }
  }
  const ClassLookup lookup = _classPath.find(binaryName);
  a_reference_type* type = nullptr;
  if (lookup.status == LookupStatus::Found && lookup.kind == FoundKind::SourceFile) {
    type = _hooks.loadSource ? _hooks.loadSource(lookup.sourcePath, binaryName) : nullptr;
  } else if (lookup.status == LookupStatus::Found) {
    type = define(binaryName, lookup);
  } else if (lookup.status == LookupStatus::Error && _hooks.reportBrokenClass) {
    _hooks.reportBrokenClass(lookup.relativePath, lookup.error);
  }
  setType(key, type);
  return type;
}

a_reference_type* ClassLoader::define(std::string_view binaryName, const ClassLookup& lookup) {
  ParsedClassFile parsed = _classPath.parse(lookup);
  const ClassFileStatus& status = parsed.status;
  if (!status.ok()) {
    if (_hooks.reportBrokenClass) {
      _hooks.reportBrokenClass(lookup.relativePath, std::string(classFileErrorText(status.error)) + " at byte " +
                                                        std::to_string(status.offset));
    }
    return nullptr;
  }
  auto loaded = std::make_unique<Loaded>(Loaded{std::move(parsed.info)});
  const ClassFileInfo& info = *loaded->info;
  if (info.isModuleInfo() || info.isPackageInfo() || toUtf8(info.thisClass) != binaryName) return nullptr;

  auto* unit = _builder.arena().make<a_compilation_unit>();
  unit->kind = cuk_class_file;
  unit->file_name = _builder.text(lookup.relativePath);
  if (_hooks.addUnit) _hooks.addUnit(unit);

  auto* t = _builder.arena().make<a_reference_type>();
  const InnerClassInfo* own = info.ownInnerClassEntry();
  std::optional<InnerClassInfo> listed;
  if (own == nullptr && (listed = entryInOuter(binaryName))) own = &*listed;
  t->kind = isInterface(info.accessFlags) ? dk_interface : dk_class;
  t->form = formOf(info.accessFlags, info.isRecord());
  const std::u16string simple(own != nullptr ? std::u16string_view(own->innerName) : simpleOf(info.thisClass));
  t->name = _builder.name(simple);
  t->name_length = static_cast<unsigned int>(simple.size());
  t->modifiers = own != nullptr ? modelModifiersForInnerClass(own->accessFlags) : modelModifiersForClass(info.accessFlags);
  t->binary_name = _builder.text(binaryName);
  t->compilation_unit = unit;
  t->is_anonymous = own != nullptr && own->innerName.empty();
  t->is_local = own != nullptr && own->outerClass.empty() && !own->innerName.empty();
  a_reference_type* outer = nullptr;
  if (own != nullptr && !own->outerClass.empty()) outer = load(toUtf8(own->outerClass));
  t->is_top_level = own == nullptr || (t->modifiers & MOD_STATIC) != 0 ||
                    (outer != nullptr && outer->kind == dk_interface);
  _builder.typeOf(t);
  setType(std::string(binaryName), t);
  if (info.signature.has_value()) setSignature(t, *info.signature);

  if (outer != nullptr) {
    // A member type lives in its outer type's member scope (which may be
    // being gathered).
    ensureMembers(outer);
    if (a_scope* outerMembers = membersOf(outer); t->scope == nullptr && outerMembers != nullptr) {
      ModelBuilder::addDeclaration(outerMembers, t);
    } else if (t->scope == nullptr && _pending.count(outer) == 0) {
      // The outer is being defined: its members are not gathered yet.
      _awaitingOuter[outer].push_back(t);
    }
  }
  // Until it joins its outer's members, an awaiting member type stands in
  // its package.
  if (t->scope == nullptr) t->scope = _builder.package(dotted(packageOf(binaryName)))->package_scope;

  if (!info.superClass.empty()) {
    t->superclass = _builder.arena().make<a_class_reference>();
    t->superclass->reference_type = loadOrPlaceholder(info.superClass);
  }
  a_class_reference* last = nullptr;
  for (const std::u16string& name : info.interfaces) {
    auto* ref = _builder.arena().make<a_class_reference>();
    ref->reference_type = loadOrPlaceholder(name);
    (last == nullptr ? t->interfaces : last->next) = ref;
    last = ref;
  }
  addTypeGenerics(t, info);
  _pending.emplace(t, std::move(loaded));
  if (_awaitingOuter.count(t) != 0) ensureMembers(t);
  return t;
}

void ClassLoader::addTypeGenerics(a_reference_type* type, const ClassFileInfo& info) {
  // An interface's superclass and java.lang.Object are not written.
  const bool writesSuperclass = type->kind == dk_class && type->superclass != nullptr &&
                                info.superClass != u"java/lang/Object";
  ClassSignature signature;
  if (info.signature.has_value() && parseClassSignature(*info.signature, signature)) {
    const SignatureModel::Variables around{nullptr, type};
    _generics.parameters(signature.typeParameters, type, around);
    if (writesSuperclass) type->written_superclass = _generics.reference(signature.superclass, around);
    type->written_interfaces = _generics.references(signature.superinterfaces, around);
    return;
  }
  if (writesSuperclass) type->written_superclass = _builder.reference(_builder.typeOf(type->superclass->reference_type));
  std::vector<a_reference_type*> interfaces;
  for (const a_class_reference* i = type->interfaces; i != nullptr; i = i->next) interfaces.push_back(i->reference_type);
  type->written_interfaces = _generics.erasedReferences(interfaces);
}

void ClassLoader::addMethodGenerics(a_method* method, const a_reference_type* type,
                                    const MethodSignature* signature) {
  if (signature == nullptr) {
    std::vector<a_reference_type*> thrown;
    for (const a_class_reference* t = method->throws; t != nullptr; t = t->next) thrown.push_back(t->reference_type);
    method->written_throws = _generics.erasedReferences(thrown);
    return;
  }
  _generics.parameters(signature->typeParameters, method, SignatureModel::Variables{nullptr, type});
  const SignatureModel::Variables around{method->type_parameters, type};
  // The model's parameters are the signature's: those the compiler added
  // in front of the descriptor's were left out.
  std::size_t index = 0;
  for (a_declaration* d = method->parameters->declarations; d != nullptr && index < signature->parameters.size();
       d = d->next, ++index) {
    _generics.fill(static_cast<a_variable*>(d)->type, signature->parameters[index], around);
  }
  if (method->result_type != nullptr) _generics.fill(method->result_type, signature->result, around);
  if (!signature->throws.empty()) {
    method->written_throws = _generics.references(signature->throws, around);
  } else {
    std::vector<a_reference_type*> thrown;
    for (const a_class_reference* t = method->throws; t != nullptr; t = t->next) thrown.push_back(t->reference_type);
    method->written_throws = _generics.erasedReferences(thrown);
  }
}

// A class file made by a link step (the JDK's "Holder" classes) may lack the
// InnerClasses entry for itself that a compiler writes. When the binary name
// looks nested ("p/Outer$Holder"), the outer class's own entry for it makes
// it a member type all the same, with the flags given there. The outer is
// loaded for that; its class file is still at hand, its members being
// unread or being read.
std::optional<InnerClassInfo> ClassLoader::entryInOuter(std::string_view binaryName) {
  const std::size_t dollar = binaryName.find_last_of('$');
  const std::size_t slash = binaryName.find_last_of('/');
  if (dollar == std::string_view::npos || dollar + 1 == binaryName.size() ||
      (slash != std::string_view::npos && dollar <= slash + 1)) {
    return std::nullopt;
  }
  const std::string_view outerName = binaryName.substr(0, dollar);
  a_reference_type* outer = load(outerName);
  if (outer == nullptr) return std::nullopt;
  const Loaded* loaded = nullptr;
  if (auto it = _pending.find(outer); it != _pending.end()) loaded = it->second.get();
  if (auto it = _reading.find(outer); loaded == nullptr && it != _reading.end()) loaded = it->second;
  if (loaded == nullptr) return std::nullopt;
  std::u16string inner;
  toUtf16(binaryName, inner);
  for (const InnerClassInfo& entry : loaded->info->innerClasses) {
    if (entry.innerClass == inner && entry.outerClass == loaded->info->thisClass && !entry.innerName.empty()) {
      return entry;
    }
  }
  return std::nullopt;
}

// The members are gathered in a scope that is made the type's only when it
// is complete: a thread that finds members there finds all of them.
void ClassLoader::ensureMembers(a_reference_type* type) {
  if (std::atomic_ref<a_scope*>(type->members).load(std::memory_order_acquire) != nullptr) return;
  // Source types, array types and placeholders have their members from the start.
  if (type->compilation_unit == nullptr || type->compilation_unit->kind != cuk_class_file) return;
  const Session session(*this);
  auto it = _pending.find(type);
  if (it == _pending.end()) return;
  std::unique_ptr<Loaded> loaded = std::move(it->second);
  _pending.erase(it);
  a_scope* members = _builder.newScope(sk_reference_type, type, _builder.root());
  _filling.emplace(type, members);
  _reading.emplace(type, loaded.get());
  addFields(members, *loaded->info);
  addMethods(type, members, *loaded->info);
  addMemberTypes(type, members, *loaded->info);
  _reading.erase(type);
}

a_scope* ClassLoader::membersOf(const a_reference_type* type) const {
  if (type->members != nullptr) return type->members;
  auto it = _filling.find(type);
  return it == _filling.end() ? nullptr : it->second;
}

void ClassLoader::setType(const std::string& binaryName, a_reference_type* type) { _defining[binaryName] = type; }

// What one call from outside loads, with all it loads in turn, is seen by
// other threads only once it is whole: the types it defined and the member
// scopes it gathered are published when it returns.
ClassLoader::Session::Session(ClassLoader& loader) : _loader(loader), _lock(loader._mutex) { ++_loader._depth; }

ClassLoader::Session::~Session() {
  if (--_loader._depth != 0) return;
  {
    const std::unique_lock<std::shared_mutex> writing(_loader._tablesMutex);
    for (auto& [name, type] : _loader._defining) _loader._types[name] = type;
  }
  _loader._defining.clear();
  for (auto& [type, members] : _loader._filling) {
    std::atomic_ref<a_scope*>(const_cast<a_reference_type*>(type)->members).store(members, std::memory_order_release);
  }
  _loader._filling.clear();
}

void ClassLoader::setSignature(const a_declaration* declaration, const std::u16string& signature) {
  const std::unique_lock<std::shared_mutex> writing(_tablesMutex);
  _signatures.emplace(declaration, signature);
}

namespace {

// A record's component is the instance field of its name.
bool isRecordComponent(const ClassFileInfo& info, const FieldInfo& field) {
  if (!info.isRecord() || (field.accessFlags & acc::kStatic) != 0) return false;
  for (const RecordComponentInfo& component : *info.recordComponents) {
    if (component.name == field.name && component.descriptor == field.descriptor) return true;
  }
  return false;
}

}  // namespace

void ClassLoader::addFields(a_scope* members, const ClassFileInfo& info) {
  for (const FieldInfo& field : info.fields) {
    if (field.isSynthetic()) continue;
    FieldType fieldType;
    if (!parseFieldDescriptor(field.descriptor, fieldType)) continue;
    auto* v = _builder.arena().make<a_variable>();
    v->kind = dk_variable;
    v->name = _builder.name(field.name);
    v->name_length = static_cast<unsigned int>(field.name.size());
    v->modifiers = modelModifiersForField(field.accessFlags);
    v->type = _builder.reference(typeOf(fieldType));
    v->is_field = true;
    v->is_enum_constant = (field.accessFlags & acc::kEnum) != 0;
    v->is_record_component = isRecordComponent(info, field);
    ModelBuilder::addDeclaration(members, v);
    if (field.signature.has_value()) {
      setSignature(v, *field.signature);
      TypeSignature signature;
      if (parseFieldSignature(*field.signature, signature)) {
        const a_declaration* owner = members->declaration;
        _generics.fill(v->type, signature, SignatureModel::Variables{nullptr, owner});
      }
    }
  }
}

void ClassLoader::addMethods(a_reference_type* type, a_scope* members, const ClassFileInfo& info) {
  for (const MethodInfo& method : info.methods) {
    if (!method.isMember()) continue;
    MethodDescriptor descriptor;
    if (!parseMethodDescriptor(method.descriptor, descriptor)) continue;
    auto* m = _builder.arena().make<a_method>();
    m->kind = dk_method;
    m->is_constructor = method.isConstructor();
    if (m->is_constructor) {
      m->name = type->name;
      m->name_length = type->name_length;
    } else {
      m->name = _builder.name(method.name);
      m->name_length = static_cast<unsigned int>(method.name.size());
    }
    m->modifiers = modelModifiersForMethod(method.accessFlags, info.majorVersion);
    m->is_varargs = method.isVarargs();
    m->is_default = type->kind == dk_interface && method.hasCode && (m->modifiers & (MOD_STATIC | MOD_PRIVATE)) == 0;
    ModelBuilder::addDeclaration(members, m);
    m->parameters = _builder.newScope(sk_method, m, members);
    if (method.signature.has_value()) setSignature(m, *method.signature);
    if (method.defaultValue.has_value()) {
      m->default_value = _builder.name(*method.defaultValue);
      m->default_value_length = static_cast<unsigned int>(method.defaultValue->size());
    }

    // The descriptor of a constructor may start with parameters the compiler
    // added (the outer instance, an enum's name and ordinal); the generic
    // signature leaves them out, so it tells how many are the source's.
    std::size_t skip = 0;
    MethodSignature signature;
    const bool parsed = method.signature.has_value() && parseMethodSignature(*method.signature, signature);
    const bool generic = parsed && signature.parameters.size() <= descriptor.parameters.size();
    if (method.signature.has_value()) {
      if (generic) skip = descriptor.parameters.size() - signature.parameters.size();
    } else if (m->is_constructor && !type->is_top_level && !descriptor.parameters.empty()) {
      skip = 1;  // an inner class's constructor takes its outer instance first
    }
    const std::size_t named = method.parameters.has_value() ? method.parameters->size() : 0;
    for (std::size_t i = skip; i < descriptor.parameters.size(); ++i) {
      auto* p = _builder.arena().make<a_variable>();
      p->kind = dk_variable;
      p->is_parameter = true;
      p->type = _builder.reference(typeOf(descriptor.parameters[i]));
      const std::size_t nameIndex = named == descriptor.parameters.size() ? i : i - skip;
      if (nameIndex < named && !(*method.parameters)[nameIndex].name.empty()) {
        const std::u16string& name = (*method.parameters)[nameIndex].name;
        p->name = _builder.name(name);
        p->name_length = static_cast<unsigned int>(name.size());
      }
      ModelBuilder::addDeclaration(m->parameters, p);
    }
    if (!m->is_constructor) m->result_type = _builder.reference(typeOf(descriptor.result));
    a_class_reference* last = nullptr;
    for (const std::u16string& thrown : method.exceptions) {
      auto* ref = _builder.arena().make<a_class_reference>();
      ref->reference_type = loadOrPlaceholder(thrown);
      (last == nullptr ? m->throws : last->next) = ref;
      last = ref;
    }
    addMethodGenerics(m, type, generic ? &signature : nullptr);
  }
}

void ClassLoader::addMemberTypes(a_reference_type* type, a_scope* members, const ClassFileInfo& info) {
  const auto awaiting = _awaitingOuter.find(type);
  std::vector<a_reference_type*> early;
  if (awaiting != _awaitingOuter.end()) {
    early = std::move(awaiting->second);
    _awaitingOuter.erase(awaiting);
  }
  for (const InnerClassInfo& inner : info.innerClasses) {
    if (inner.outerClass != info.thisClass || inner.innerName.empty()) continue;
    if (isSynthetic(inner.accessFlags)) continue;
    a_reference_type* member = load(toUtf8(inner.innerClass));  // a later one adds itself to the members
    if (member != nullptr && std::find(early.begin(), early.end(), member) != early.end()) {
      ModelBuilder::addDeclaration(members, member);
    }
  }
}

a_type* ClassLoader::typeOf(const FieldType& type) {
  a_type* t = nullptr;
  if (type.kind == FieldType::Kind::Class) {
    t = classType(type.className);
  } else {
    switch (type.base) {
      case BaseType::Byte: t = _builder.basicType(tk_byte); break;
      case BaseType::Char: t = _builder.basicType(tk_char); break;
      case BaseType::Double: t = _builder.basicType(tk_double); break;
      case BaseType::Float: t = _builder.basicType(tk_float); break;
      case BaseType::Int: t = _builder.basicType(tk_int); break;
      case BaseType::Long: t = _builder.basicType(tk_long); break;
      case BaseType::Short: t = _builder.basicType(tk_short); break;
      case BaseType::Boolean: t = _builder.basicType(tk_boolean); break;
      case BaseType::Void: t = _builder.basicType(tk_void); break;
    }
  }
  for (int i = 0; i < type.dimensions; ++i) t = _builder.arrayOf(t, load("java/lang/Object"));
  return t;
}

a_type* ClassLoader::classType(std::u16string_view internalName) {
  return _builder.typeOf(loadOrPlaceholder(internalName));
}

a_reference_type* ClassLoader::loadOrPlaceholder(std::u16string_view internalName) {
  const std::string binary = toUtf8(internalName);
  if (a_reference_type* t = load(binary)) return t;
  return _builder.placeholder(binary);
}


}  // namespace frontend
