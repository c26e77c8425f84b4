import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import 'virtual:lumenleaf-fonts.css';
import '@lumenleaf/design-system/styles.css';
import { App } from './App';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
