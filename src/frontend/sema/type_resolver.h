// Resolution of the class types written in declarations: superclasses,
// interfaces, throws lists, field, parameter and result types. A name is
// looked up among the member types of the enclosing classes, the types of
// the same unit, the single-type imports, the types of the same package,
// the on-demand imports and java.lang, the module imports (and the implicit
// "import module java.base" of a compact source file), then as a qualified
// name. Types not declared in the analysed sources stay placeholders
// (is_error) until the class path provides them.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/base/name_cache.h"
#include "frontend/base/name_table.h"
#include "frontend/model/model_builder.h"
#include "frontend/sema/declaration_binder.h"
#include "frontend/sema/scope_index.h"

namespace frontend {

class TypeSystem;
class ModuleImport;
struct TypeVariable;
enum class MessageId : int;
struct FillIn;

// What a simple type name stands for in a scope: a class or interface, or a
// type variable.
struct TypeNameLookup {
  a_reference_type* type = nullptr;
  TypeVariable* variable = nullptr;
  a_reference_type* ambiguousWith = nullptr;  // another type the name imports on demand
  bool found() const { return type != nullptr || variable != nullptr; }
};

class TypeResolver {
 public:
  // loader, when given, provides the types that the sources do not declare.
  // With main, the resolver reads through main's answers (its caches of
  // names, imports, units and packages, the types it indexed by binary name
  // and what the loader told it) and its index of scopes before working out
  // its own. main is read, never
  // written, and must not change while this resolver is in use: the
  // resolvers of the threads attributing in parallel share the main one's so.
  TypeResolver(ModelBuilder& builder, BindingResults& results, class ClassLoader* loader,
               const TypeResolver* main = nullptr);

  // Reports a resolution error at an offset of a file.
  using Reporter = std::function<void(const SourceFile& file, std::uint32_t offset, MessageId id,
                                      std::vector<FillIn> fillIns)>;
  void setReporter(Reporter reporter) { _report = std::move(reporter); }
  // Once the declarations are resolved, lookups are remembered.
  void enableCaches() { _caching = true; }
  // Type variables are looked up through the type system once it is set.
  void setTypeSystem(TypeSystem* types) { _types = types; }

  // Resolves every pending reference not resolved yet, in the order they were bound.
  void resolveAll();
  // For a resolver made after another one resolved every pending reference:
  // it only looks names up, and resolves nothing again.
  void takeAsResolved() {
    _resolved = _classReferencesIndexed = _results.pendingTypes.size();
    _passDone = true;
  }

  // Resolution on several threads. The references to supertypes
  // (superclasses, interfaces, bases of anonymous classes) are what the
  // lookups of the other references depend on: the main resolver resolves
  // them first, in order (resolveSupertypeReferences). The others depend on
  // nothing else: resolvers of other threads, made with takeAsResolved and
  // sharing the main one's index of them, resolve them in any order
  // (resolveAt). The hooks are told where the resolution of each reference
  // begins and ends and, where a lookup needs the supertypes of a type,
  // which supertype references it would have resolved there, so that
  // their diagnostics can be put where one resolver in order would have
  // made them. The main resolver then takes every reference as resolved,
  // and what the others reported as its own (adoptReported), so that
  // nothing is reported twice.
  //
  // Every class reference but a throws entry (made in a method's scope).
  bool isSupertypeReference(std::size_t index) const {
    const PendingTypeReference& p = _results.pendingTypes[index];
    return p.classReference != nullptr &&
           (p.anonymousClass != nullptr || p.context == nullptr || p.context->kind != sk_method);
  }
  void resolveSupertypeReferences();
  void resolveAt(std::size_t index) { resolveOne(index); }
  void shareClassReferences(const TypeResolver& main) { _sharedClassReferences = &main._pendingOfClassReference; }
  // Indexes the source types bound so far, before resolvers of other
  // threads are made to read through this one.
  void prepareToShare() { indexNewTypes(); }
  struct OrderHooks {
    std::function<void(std::size_t index)> begin, end, needed;
  };
  void setOrderHooks(OrderHooks hooks) { _order = std::move(hooks); }
  void adoptReported(const TypeResolver& other);

  // A simple type name in a scope: local classes, type variables and member
  // types of the enclosing declarations innermost first, then the unit's
  // types, imports, package and java.lang.
  TypeNameLookup lookupSimple(std::u16string_view name, a_scope* context);
  // While the superclass and interfaces of owner are resolved, the member
  // types of owner (its own and inherited) are not in scope. Returns the
  // previous owner, to be restored.
  const a_declaration* setHeaderOwner(const a_declaration* owner) {
    const a_declaration* previous = _headerOwner;
    _headerOwner = owner;
    return previous;
  }
  // The unit-level meaning of a simple type name.
  a_reference_type* findInUnit(std::u16string_view name, const a_compilation_unit* unit,
                               a_reference_type** ambiguousWith = nullptr);
  // Reports the class types written in type, its type arguments and
  // their bounds that name no type (the whole type itself too when
  // includeTop), once per place.
  void reportUnknownTypes(const ast::TypeNode* type, a_scope* context, const SourceFile& file, bool includeTop);
  // Reports a name that on-demand imports make ambiguous, once per place.
  void reportIfAmbiguous(const TypeNameLookup& lookup, std::u16string_view name, const SourceFile& file,
                         std::uint32_t offset);
  // The index of scopes by name this resolver looks up with, for the
  // attributor over it to look up with too.
  ScopeIndex& scopeIndex() { return _scopeIndex; }
  // A member type of owner or of its supertypes.
  a_reference_type* memberType(const a_reference_type* owner, std::u16string_view name);
  // Whether the sources or the class path have types in that package ("java/util").
  bool packageExists(std::string_view slashedName);
  // Whether a name that goes on after slashedName ("java", "java/util") may
  // still name a type: the sources declare that package or one beneath it,
  // or the class path has classes in it or beneath it.
  bool mayHoldTypes(std::string_view slashedName);
  // Whether the class path has that module ("java.base"), for "import module".
  bool moduleExists(std::u16string_view dottedName);
  // The compilation unit a scope belongs to.
  static const a_compilation_unit* unitOf(a_scope* scope);

  // Reads the members of a type loaded from a class file, once, and resolves
  // the sources read for them.
  void ensureMembers(a_reference_type* type);
  // The type of that binary name ("java/util/Map$Entry"): declared in the
  // sources, else from the class path; null when there is none.
  a_reference_type* findBinary(std::string_view binaryName);
  // The type a dotted name written in the sources names ("java.util.Map.Entry"):
  // a package prefix, a top-level type, then member types.
  a_reference_type* findQualified(const std::vector<std::u16string_view>& parts);

 private:
  a_type* resolve(const PendingTypeReference& pending);
  a_reference_type* resolveClassType(const ast::ClassType& type, a_scope* context, const SourceFile& file);
  a_reference_type* findSimple(std::u16string_view name, a_scope* context);
  a_reference_type* findInUnitUncached(std::u16string_view name, const a_compilation_unit* unit,
                                       a_reference_type** ambiguousWith);
  void resolveOne(std::size_t index);
  void resolvePending(std::size_t index);
  // Resolves the pending references from index first on: those of a source
  // read on demand after the resolution pass (while a body is attributed),
  // so that its declarations have their types before they are used.
  void resolveLate(std::size_t first);
  void ensureSupertypes(const a_reference_type* type);
  a_reference_type* memberTypeIn(const a_reference_type* owner, std::u16string_view name, int depth);
  void indexNewTypes();
  void indexSourcePackages();
  const std::vector<const ModuleImport*>& moduleImportsOf(const a_compilation_unit* unit);
  // The single imports of a unit by the simple name they import, each
  // list sorted by name and in source order within a name.
  struct SingleImports {
    using Entry = std::pair<std::u16string_view, const an_import_declaration*>;
    std::vector<Entry> types;    // import p.T
    std::vector<Entry> members;  // import static p.T.M
  };
  const SingleImports& singleImportsOf(const a_compilation_unit* unit);
  // The type an import's dotted name names (findQualified), or with
  // withoutLast the type named by all of it but its last part.
  a_reference_type* importedType(const an_import_declaration* import, bool withoutLast);
  // The slashed package name of a unit ("java/util"; "" for the unnamed package).
  const std::string& packageOf(const a_compilation_unit* unit);
  a_type* wrapArrays(a_type* type, std::uint32_t dimensions, a_type_reference* ref);

  ModelBuilder& _builder;
  BindingResults& _results;
  class ClassLoader* _loader;
  TypeSystem* _types = nullptr;
  const a_declaration* _headerOwner = nullptr;
  bool _caching = false;
  struct UnitName {
    a_reference_type* type = nullptr;
    a_reference_type* ambiguousWith = nullptr;
  };
  NameCache<UnitName> _unitNames{_builder.arena()};
  std::set<std::pair<const SourceFile*, std::uint32_t>> _reportedAmbiguities;
  std::set<std::pair<const SourceFile*, std::uint32_t>> _reportedUnknown;
  NameCache<a_reference_type*> _memberNames{_builder.arena()};
  ScopeIndex _scopeIndex{_builder.arena()};  // the members of large types, the types of large units, long blocks
  std::unordered_map<const a_compilation_unit*, SingleImports> _singleImports;
  // What importedType found for a dotted name, with the number of source
  // units and types bound then: a qualified name means something else only
  // once more sources are bound, since what the loader said is kept.
  struct ImportedType {
    a_reference_type* type = nullptr;
    std::size_t unitsBound = 0;
    std::size_t typesBound = 0;
  };
  struct DottedHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
  };
  std::unordered_map<std::u16string, ImportedType, DottedHash, std::equal_to<>> _importedTypes;
  std::unordered_map<const a_compilation_unit*, std::string> _unitPackages;
  Reporter _report;
  std::size_t _indexed = 0;
  std::size_t _resolved = 0;
  bool _passDone = false;      // resolveAll ran to the end once
  bool _resolvingLate = false;  // in resolveLate
  std::vector<bool> _done;  // pending references resolved, by index
  std::size_t _classReferencesIndexed = 0;
  std::unordered_map<const a_class_reference*, std::size_t> _pendingOfClassReference;
  // The main resolver's, complete, for a resolver of another thread.
  const std::unordered_map<const a_class_reference*, std::size_t>* _sharedClassReferences = nullptr;
  OrderHooks _order;
  void indexClassReferences();
  NameMap<a_reference_type*> _byBinaryName;
  NameMap<a_reference_type*> _loaded;  // the loader's answers (null: absent)
  // The packages the bound units declare and their ancestors, slashed
  // ("java", "java/util"), indexed up to _unitsIndexed.
  NameSet _sourcePackagePrefixes;
  std::size_t _unitsIndexed = 0;
  NameMap<bool> _classPathPackagePrefixes;  // the loader's answers to mayHoldTypes
  // The units of compact source files, which import module java.base.
  std::unordered_set<const a_compilation_unit*> _compactUnits;
  // The modules each unit imports, once a name is looked up among them.
  std::unordered_map<const a_compilation_unit*, std::vector<const ModuleImport*>> _unitModules;
  const TypeResolver* _shared = nullptr;  // read through, never written
};

}  // namespace frontend
