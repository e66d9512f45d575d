

/** The second package, declared further down. */
package b;
