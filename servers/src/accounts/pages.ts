// The accounts server's own pages, as the system browser shows them: the sign-in form, the sign-out
// question and its end, and errors. Every value put into them is escaped.

export function escapeHtml(text: unknown): string {
  return String(text).replace(/[&<>"']/g, (char) => `&#${char.charCodeAt(0)};`);
}

const style = `
  body { font-family: Lato, system-ui, sans-serif; background: #f3f4f6; color: #111827; margin: 0; }
  main { max-width: 22rem; margin: 10vh auto; background: #fff; padding: 2rem; border-radius: 0.5rem;
         box-shadow: 0 1px 3px rgba(0,0,0,.15); }
  h1 { font-size: 1.35rem; margin: 0 0 1.25rem; }
  label { display: block; font-size: 0.9rem; margin: 0.75rem 0 0.25rem; }
  input { width: 100%; box-sizing: border-box; padding: 0.5rem; font-size: 1rem; border: 1px solid #9ca3af; border-radius: 0.25rem; }
  button { margin-top: 1.25rem; width: 100%; padding: 0.6rem; font-size: 1rem; border: 0; border-radius: 0.25rem;
           background: #005aa8; color: #fff; cursor: pointer; }
  .error { color: #b91c1c; margin: 0.5rem 0 0; }`;

export function page(title: string, body: string): string {
  return `<!doctype html>
<html lang="en">
<head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escapeHtml(title)}</title><style>${style}</style></head>
<body><main>${body}</main></body>
</html>`;
}

export function loginPage(options: { brand: string; action: string; email?: string; error?: string }): string {
  const { brand, action, email = '', error } = options;
  return page(
    `Sign in to ${brand}`,
    `<h1>Sign in to ${escapeHtml(brand)}</h1>
<form method="post" action="${escapeHtml(action)}" autocomplete="on">
  <label for="email">Email</label>
  <input id="email" name="email" type="email" autocomplete="username" required autofocus value="${escapeHtml(email)}">
  <label for="password">Password</label>
  <input id="password" name="password" type="password" autocomplete="current-password" required>
  ${error ? `<p class="error" role="alert">${escapeHtml(error)}</p>` : ''}
  <button type="submit">Sign in</button>
</form>`,
  );
}

/**
 * `form` is the provider's own hidden form (its action and anti-forgery token). The program has
 * signed out already when it opens this page, so the only way on is to end the session here too.
 */
export function logoutPage(brand: string, form: string): string {
  return page(
    `Sign out of ${brand}`,
    `<h1>Sign out of ${escapeHtml(brand)}</h1>
<p>Finish signing out of ${escapeHtml(brand)} on this computer.</p>
${form}
<button type="submit" form="op.logoutForm" name="logout" value="yes" autofocus>Sign out</button>`,
  );
}

export function loggedOutPage(brand: string): string {
  return page(`Signed out of ${brand}`, `<h1>You are signed out of ${escapeHtml(brand)}.</h1><p>You can close this window.</p>`);
}

export function errorPage(out: object): string {
  const lines = Object.entries(out)
    .map(([key, value]) => `<p><strong>${escapeHtml(key)}</strong>: ${escapeHtml(value)}</p>`)
    .join('');
  return page('Sign-in problem', `<h1>Something went wrong signing in</h1>${lines}`);
}
