/** The first package. */
package a;
